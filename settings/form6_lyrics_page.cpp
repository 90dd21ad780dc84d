// Page 5 of the settings window: the lyrics options. The page stores them
// in the panel state; what they do to the lyrics windows is the lyrics
// windows' business, reached through the applyLyrics hook.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "config/settings.h"
#include "settings/form6.h"

namespace kova::settings {

using config::Key;

namespace {
// Builds a parentless check box with an object name and tooltip; it gets its parent when
// buildPage5 adds it to Frame5's layout.
QCheckBox* check(const char* name, const QString& caption, const QString& tip) {
    auto* c = new QCheckBox(caption);
    c->setObjectName(QLatin1String(name));
    c->setToolTip(tip);
    return c;
}
// Maps a bool to "1" or "0". loadLyricsPage reads only an exact "1" back as on, so any other
// stored text loads as unchecked.
QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}
}  // namespace

// Creates the page's widgets and keeps them in Form6 members that connectLyricsPage,
// loadLyricsPage and Command6_Click use, so it must run before those. The returned group box owns
// every widget through its layout.
QWidget* Form6::buildPage5() {
    Frame5 = new QGroupBox(QStringLiteral("Lyrics設定"));
    Frame5->setObjectName(QStringLiteral("Frame5"));
    ChkUseLyrics =
        check("ChkUseLyrics", QStringLiteral("Lyricsを使用する"), QStringLiteral("歌詞ウィンドウを表示します"));
    ChkLyrics3 =
        check("ChkLyrics3", QStringLiteral("Lyrics3を優先する"), QStringLiteral("Lyrics3のデータを先に読みます"));
    ChkNoKaraoke = check("ChkNoKaraoke", QStringLiteral("カラオケタグを無効にする"),
                         QStringLiteral("歌詞ファイルのカラオケタグを使いません"));
    OpNormalFold = new QRadioButton(QStringLiteral("Audioファイルと同フォルダ"));
    OpNormalFold->setObjectName(QStringLiteral("OpNormalFold"));
    // Both radio buttons end up as children of Frame5, so Qt's auto-exclusivity keeps exactly one
    // of them checked. This default holds until loadLyricsPage picks one.
    OpNormalFold->setChecked(true);
    OpDifferentFold = new QRadioButton(QStringLiteral("規定のフォルダ"));
    OpDifferentFold->setObjectName(QStringLiteral("OpDifferentFold"));
    TxtDifferentPath = new QLineEdit;
    TxtDifferentPath->setObjectName(QStringLiteral("TxtDifferentPath"));
    btLyricsFolder = new QPushButton(QStringLiteral("..."));
    btLyricsFolder->setObjectName(QStringLiteral("btLyricsFolder"));
    btLyricsFolder->setToolTip(QStringLiteral("歌詞ファイルのある場所をブラウズ画面で指定します"));
    ChkAutoOpen =
        check("ChkAutoOpen", QStringLiteral("自動OPEN/CLOSE"), QStringLiteral("歌詞ウィンドウを自動的に開閉します"));
    ChkWinamp = check("ChkWinamp", QStringLiteral("WinAMPタイマーを使用する"),
                      QStringLiteral("WinAMP形式のタイマーで時間を扱います"));
    ChkAtTag = check("ChkAtTag", QStringLiteral("＠タグ情報を表示する"),
                     QStringLiteral("歌詞データに書かれた＠タグ情報を出力します"));
    ChkDocing = check("ChkDocing", QStringLiteral("メインパネルとドッキングする"),
                      QStringLiteral("歌詞ウィンドウをメインパネルに付けて動かします"));
    ChkScreen =
        check("ChkScreen", QStringLiteral("フルスクリーンモードにする"), QStringLiteral("歌詞を画面全体に表示します"));
    btLyrics3input = new QPushButton(QStringLiteral("Lyrics3 Edit Mode"));
    btLyrics3input->setObjectName(QStringLiteral("btLyrics3input"));
    btLyrics3input->setToolTip(QStringLiteral("Lyrics3の設定、登録を行います"));
    Command6 = new QPushButton(QStringLiteral("OK"));
    Command6->setObjectName(QStringLiteral("Command6"));
    Command6->setToolTip(QStringLiteral("設定の反映"));

    auto* v = new QVBoxLayout(Frame5);
    v->addWidget(ChkUseLyrics);
    v->addWidget(new QLabel(QStringLiteral("Lyrics用歌詞ファイル設定")));
    v->addWidget(ChkLyrics3);
    v->addWidget(ChkNoKaraoke);
    v->addWidget(OpNormalFold);
    v->addWidget(OpDifferentFold);
    auto* folder = new QHBoxLayout;
    // Stretch factor 1 gives the path box all spare width, while the browse button keeps its
    // natural size.
    folder->addWidget(TxtDifferentPath, 1);
    folder->addWidget(btLyricsFolder);
    v->addLayout(folder);
    v->addWidget(new QLabel(QStringLiteral("追加オプション")));
    for (QCheckBox* c : {ChkAutoOpen, ChkWinamp, ChkAtTag, ChkDocing, ChkScreen}) v->addWidget(c);
    // The stretch pushes the editor/OK row to the bottom of the frame.
    v->addStretch(1);
    auto* ok = new QHBoxLayout;
    ok->addWidget(btLyrics3input);
    ok->addStretch(1);
    ok->addWidget(Command6);
    v->addLayout(ok);
    // As created: only these three and the two display options are enabled
    // until the load runs the use box's click.
    for (QWidget* w :
         std::initializer_list<QWidget*>{ChkLyrics3, ChkNoKaraoke, OpNormalFold, OpDifferentFold, TxtDifferentPath,
                                         btLyricsFolder, ChkAutoOpen, ChkWinamp, ChkScreen})
        w->setEnabled(false);
    return Frame5;
}

// Uses clicked rather than toggled, so the setChecked calls in loadLyricsPage fire none of these
// handlers.
void Form6::connectLyricsPage() {
    connect(ChkUseLyrics, &QCheckBox::clicked, this, &Form6::ChkUseLyrics_Click);
    // The same-folder choice always disables the path box. The other choice enables it only while
    // lyrics are in use, which is the same rule ChkUseLyrics_Click applies.
    connect(OpNormalFold, &QRadioButton::clicked, this, [this] { setFolderBoxEnabled(false); });
    connect(OpDifferentFold, &QRadioButton::clicked, this, [this] {
        if (ChkUseLyrics->isChecked()) setFolderBoxEnabled(true);
    });
    // An unset hook leaves the button without effect.
    connect(btLyricsFolder, &QPushButton::clicked, this, [this] {
        if (m_hooks.openLyricsFolder) m_hooks.openLyricsFolder();
    });
    connect(btLyrics3input, &QPushButton::clicked, this, [this] {
        if (m_hooks.openLyrics3Editor) m_hooks.openLyrics3Editor();
    });
    connect(Command6, &QPushButton::clicked, this, &Form6::Command6_Click);
}

// The path box and its browse button are always enabled or disabled together.
void Form6::setFolderBoxEnabled(bool on) {
    TxtDifferentPath->setEnabled(on);
    btLyricsFolder->setEnabled(on);
}

// Every dependent option follows the use box. The folder box also needs the different-folder
// choice. Example: use on with OpNormalFold checked leaves the folder box disabled; use off
// disables everything, whatever the radio choice.
void Form6::ChkUseLyrics_Click() {
    const bool on = ChkUseLyrics->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{ChkLyrics3, ChkNoKaraoke, OpNormalFold, OpDifferentFold,
                                                      ChkAutoOpen, ChkWinamp, ChkAtTag, ChkDocing, ChkScreen})
        w->setEnabled(on);
    setFolderBoxEnabled(on && !OpNormalFold->isChecked());
}

// Copies the panel state into the widgets; a field counts as on only when it is exactly "1".
// TxtLyricsPlace "0" selects the same folder, and any other text, empty included, selects the
// other folder.
void Form6::loadLyricsPage() {
    const config::PanelState& st = m_core.settings.st;
    const auto one = [](const QString& f) { return f == QLatin1String("1"); };
    ChkUseLyrics->setChecked(one(st.TxtLyricsUse));
    ChkLyrics3->setChecked(one(st.TxtLyrics3));
    ChkNoKaraoke->setChecked(one(st.TxtKaraoke));
    (st.TxtLyricsPlace == QLatin1String("0") ? OpNormalFold : OpDifferentFold)->setChecked(true);
    TxtDifferentPath->setText(st.TxtLyricsFord);
    ChkAutoOpen->setChecked(one(st.TxtAutoOpen));
    ChkWinamp->setChecked(one(st.TxtWinAMP));
    ChkAtTag->setChecked(one(st.TxtAtTag));
    ChkDocing->setChecked(one(st.TxtDocing));
    ChkScreen->setChecked(one(st.TxtLyrScreen));
    // The setChecked calls above emit no clicked signal, so the enable states are recomputed here
    // explicitly.
    ChkUseLyrics_Click();
}

// Writes every option through Settings::set, then marks the lyrics line (index 4) of the status
// group that buildPage4 creates.
void Form6::Command6_Click() {
    config::Settings& s = m_core.settings;
    LbLyrics->setText(kChanged[4]);
    s.set(Key::LyricsUse, flag(ChkUseLyrics->isChecked()));
    s.set(Key::Lyrics3Priority, flag(ChkLyrics3->isChecked()));
    s.set(Key::KaraokeTag, flag(ChkNoKaraoke->isChecked()));
    // OpNormalFold is saved as "0", the one value that loadLyricsPage turns back into
    // OpNormalFold.
    s.set(Key::LyricsFolder, OpNormalFold->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
    // The path is saved even under the same-folder choice, so it is still there after switching
    // back.
    s.set(Key::LyricsFilePlace, TxtDifferentPath->text());
    s.set(Key::AutoOpenClose, flag(ChkAutoOpen->isChecked()));
    s.set(Key::WinampTimer, flag(ChkWinamp->isChecked()));
    s.set(Key::AtTag, flag(ChkAtTag->isChecked()));
    s.set(Key::Docking, flag(ChkDocing->isChecked()));
    // Full screen is not a key of the settings file: it lasts the session.
    s.st.TxtLyrScreen = flag(ChkScreen->isChecked());
    // The hook runs only after every value is stored, so it sees the new settings.
    if (m_hooks.applyLyrics) m_hooks.applyLyrics();
}

}  // namespace kova::settings
