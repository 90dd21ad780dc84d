/*
 * These tests check PanelState's fixed table of named string fields: the order of the fields,
 * their starting values, and which keyTable row, if any, gives each one its section and key. Each
 * Field links a name to a member pointer. The tests use that pointer to find the field's key row
 * and to read or reset the member directly, while field, setField and findField look names up
 * without regard to case. The kExpected list is written separately from the table, so any change
 * to the table must be made in both places. Default PlayerFlags values are checked at the end.
 */
#include "config/panel_state.h"
#include "config/player_flags.h"
#include "config/settings_keys.h"

#include <gtest/gtest.h>

#include <QSet>

using kova::config::PanelState;

namespace {

// initial is the field's value in a default PanelState. A null section means no keyTable row may
// point at the field's member.
struct Expected {
    const char* name;
    const char* initial;
    const char* section;  // nullptr: never stored
    const char* key;
};

// The record written out independently of panel_state.cpp, in table order.
const Expected kExpected[] = {
    {"diswin", "", "Setting", "FileName"},
    {"TxtFileVol", "0", "Setting", "FileVolume"},
    {"TxtLRVol", "0", "Setting", "VolumeType"},
    {"TxtSoftVol", "0", "Setting", "SoftVolume"},
    {"TxtQuickSeek", "1", "Setting", "QuickSeek"},
    {"TxtAllFrame", "0", "Setting", "AllFrame"},
    {"TxtID3TAG2", "0", "Setting", "TAG2AutoCut"},
    {"TxtAutoTag", "0", "Setting", "AutoTag"},
    {"TxtPgmError", "0", "Setting", "PgmErrorCut"},
    {"TxtFileTAG", "0", "Setting", "FileTAG"},
    {"TxtShoutCut", "0", "Setting", "ShoutCut"},
    {"TxtsfFlag", "0", "Setting", "TimeFlag"},
    {"TxtPrgtagipt", "1", "Setting", "ProgramTagEdit"},
    {"TxtFFT", "1", "Setting", "SpectFFT"},
    {"TxtSetGE", "1", "Setting", "EQUse"},
    {"TxtOFileName", "0", "Setting", "SendName"},
    {"TxtTagOutPut", "0", "Setting", "PanelRock"},
    {"TxtWindow", "0", "Setting", "Window"},
    {"TxtTask", "0", "StartUp", "Task"},
    {"TxtTaskState", "0", "StartUp", "TState"},
    {"txtChan", "0", "Config", "Channel"},
    {"TxtViewMode", "0", "Config", "ViewMode"},
    {"TxtStUpTime", "0", "Setting", "Op"},
    {"TxtStartUp", "0", nullptr, nullptr},
    {"TxtLyricsUse", "0", "Lyrics", "LyricsUse"},
    {"TxtLyrics3", "0", "Lyrics", "Lyrics3Priority"},
    {"TxtKaraoke", "0", "Lyrics", "KaraokeTag"},
    {"TxtLyricsPlace", "0", "Lyrics", "LyricsFolder"},
    {"TxtLyricsFord", "", "Lyrics", "LyricsFilePlace"},
    {"TxtAtTag", "0", "Lyrics", "AtTag"},
    {"TxtAutoOpen", "0", "Lyrics", "AutoOpenClose"},
    {"TxtWinAMP", "0", "Lyrics", "WinampTimer"},
    {"TxtDocing", "0", "Lyrics", "Docking"},
    {"TxtLyrScreen", "0", nullptr, nullptr},
    {"TxtVE", "0", "Setting", "VEMode"},
    {"VEMeirei", "", nullptr, nullptr},
    {"SendEnd", "", nullptr, nullptr},
    {"TxtSeek", "", nullptr, nullptr},
    {"TxtVol", "", nullptr, nullptr},
    {"txtRECV", "", nullptr, nullptr},
    {"txtSEND", "", nullptr, nullptr},
    {"TxtSkin", "", "Setting", "Skin"},
    {"TxtSkinPath", "", "Setting", "SkinPath"},
    {"TxtNetPath", "", "Setting", "NetPath"},
    {"LbFolderPass", "", "Setting", "FolderPgm"},
    {"LbM3uList", "", "Setting", "M3uListPgm"},
    {"LbSpectrum", "", "Setting", "Spectrum"},
    {"LbFront", "0", "Setting", "MainPanel"},
    {"LbFrontState", "", nullptr, nullptr},
    {"lbPowOff", "", nullptr, nullptr},
    {"lbSDown", "", nullptr, nullptr},
    {"lbTimer", "", nullptr, nullptr},
};

// The static_assert fixes the size of the separate list at 52. fields() and fieldNames() must both
// agree with it and with kFieldCount, in the same order.
TEST(PanelStateTable, FiftyTwoFieldsInOrderWithTheirInitialValuesAndKeys) {
    static_assert(std::size(kExpected) == 52);
    ASSERT_EQ(PanelState::fields().size(), std::size(kExpected));
    ASSERT_EQ(PanelState::fieldNames().size(), PanelState::kFieldCount);

    const PanelState state;
    for (size_t i = 0; i < std::size(kExpected); ++i) {
        const Expected& e = kExpected[i];
        const PanelState::Field& f = PanelState::fields()[i];
        SCOPED_TRACE(e.name);
        EXPECT_STREQ(f.name, e.name);
        EXPECT_EQ(PanelState::fieldNames().at(static_cast<qsizetype>(i)), QString::fromLatin1(e.name));
        EXPECT_EQ(state.field(QString::fromLatin1(e.name)), QString::fromLatin1(e.initial));
        // The separate isNull check is needed because QString equality treats null and empty as
        // equal, so the comparison above would not tell them apart.
        EXPECT_FALSE(state.field(QString::fromLatin1(e.name)).isNull()) << "known fields are never null";
        // The key table says where a stored field is kept.
        const kova::config::KeyRow* row = nullptr;
        // A key row is matched by member pointer, not by name; if two rows pointed at one member,
        // the last one would be kept.
        for (const auto& r : kova::config::keyTable())
            if (r.field == f.member) row = &r;
        if (e.section) {
            ASSERT_NE(row, nullptr);
            EXPECT_STREQ(row->section, e.section);
            EXPECT_STREQ(row->name, e.key);
        } else {
            EXPECT_EQ(row, nullptr);
        }
    }
}

// The members are named exactly as the fields, so reading them directly must show the same
// defaults as the table.
TEST(PanelStateTable, MembersCarryTheFieldNames) {
    const PanelState s;
    EXPECT_EQ(s.TxtQuickSeek, QStringLiteral("1"));
    EXPECT_EQ(s.TxtPrgtagipt, QStringLiteral("1"));
    EXPECT_EQ(s.TxtFFT, QStringLiteral("1"));
    EXPECT_EQ(s.TxtSetGE, QStringLiteral("1"));
    EXPECT_EQ(s.LbFront, QStringLiteral("0"));
    EXPECT_TRUE(s.diswin.isEmpty());
    EXPECT_TRUE(s.lbTimer.isEmpty());
}

// Names are compared in lower case because lookups ignore case, and two names that differed only
// in case could not both be reached.
TEST(PanelStateTable, NamesAreUnique) {
    QSet<QString> names;
    for (const auto& f : PanelState::fields()) {
        EXPECT_FALSE(names.contains(QString::fromLatin1(f.name).toLower())) << f.name;
        names.insert(QString::fromLatin1(f.name).toLower());
    }
}

// After setField, the member is put back through its member pointer. Comparing the whole state
// with a default one then shows that no other field changed.
TEST(PanelStateAccess, SetFieldChangesThatFieldOnly) {
    const PanelState initial;
    for (const auto& f : PanelState::fields()) {
        SCOPED_TRACE(f.name);
        PanelState s;
        ASSERT_TRUE(s.setField(QString::fromLatin1(f.name), QStringLiteral("changed")));
        EXPECT_EQ(s.*f.member, QStringLiteral("changed"));
        s.*f.member = initial.*f.member;
        EXPECT_EQ(s, initial) << "no other field moved";
    }
}

// findField, field and setField ignore case. An unknown name is refused without changing the
// state, and field returns a null QString for it, unlike known fields, which are never null.
TEST(PanelStateAccess, LookupIgnoresCaseAndRejectsUnknownNames) {
    PanelState s;
    EXPECT_TRUE(s.setField(u"TXTFILEVOL", QStringLiteral("1")));
    EXPECT_EQ(s.TxtFileVol, QStringLiteral("1"));
    EXPECT_EQ(s.field(u"txtfilevol"), QStringLiteral("1"));
    EXPECT_EQ(PanelState::findField(u"TxtChan")->member, &PanelState::txtChan);

    const PanelState before = s;
    EXPECT_FALSE(s.setField(u"NoSuchBox", QStringLiteral("1")));
    EXPECT_TRUE(s.field(u"NoSuchBox").isNull());
    EXPECT_EQ(PanelState::findField(u""), nullptr);
    EXPECT_EQ(s, before);
}

// A default PlayerFlags starts with every listed flag false, every listed number zero and an empty
// folder path.
TEST(PlayerFlags, StartValues) {
    const kova::config::PlayerFlags f;
    EXPECT_FALSE(f.PlayOnOpen || f.UserStopped || f.TrayRefresh || f.ListWriting || f.PgmMode || f.FolderPgmMode ||
                 f.ListChangeGuard || f.PanelShifted || f.ControlledMode || f.MuteFlag);
    for (int value : {f.PlaySec, f.TimeMode, f.LastIndex, f.SavedLeft, f.SavedTop, f.ScrState, f.MuteLVol, f.MuteRVol,
                      f.ShutdownPhase})
        EXPECT_EQ(value, 0);
    EXPECT_TRUE(f.FolderPath.isEmpty());
    EXPECT_EQ(kova::config::PlayerFlags::kShutdownSaving, 3);
}

}  // namespace
