// Skins on the whole program offscreen: the two shipped skins, a table of
// faulty skins, the skin remembered across starts, the skin window, and the
// about and readme windows.
#include <QCheckBox>
#include <QDirIterator>
#include <QPlainTextEdit>
#include <QPushButton>

#include "../ui/ui_env.h"
#include "panels/widgets/image_button.h"
#include "skin/frm_skin_chg.h"
#include "skin/panel_skinner.h"
#include "skin/skin_file.h"
#include "skin/skin_table.h"
#include "tools/about_text.h"
#include "tools/form2.h"
#include "tools/frm_help.h"
#include "tools/pickers/file_list.h"

namespace kova::test {
namespace {

// Folder of the shipped skins, set when the tests are built. Each skin lies in a subfolder named
// like its .kvs file.
const QString kShipped = QStringLiteral(KOVA_SKINS_DIR);

// For "Paper" this gives <skins>/Paper/Paper.kvs.
QString shippedKvs(const QString& name) {
    return kShipped + QLatin1Char('/') + name + QLatin1Char('/') + name + QStringLiteral(".kvs");
}

// Converted to RGB32 so that grabbed pictures compare pixel by pixel, whatever format they started
// in.
QImage look(QWidget* w) {
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Copies a shipped skin into `to`, for changing it.
void copySkin(const QString& name, const QString& to) {
    // Subfolders are walked as well, so the shade bitmaps come along. Each copy keeps its path
    // relative to `from`.
    const QString from = kShipped + QLatin1Char('/') + name;
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString target = to + f.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(f, target);
    }
}

// Fails when `from` is absent, so a change to the shipped file cannot leave a case spoiling
// nothing. Every occurrence is replaced.
void replaceInFile(const QString& path, const QByteArray& from, const QByteArray& to) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    f.close();
    ASSERT_TRUE(text.contains(from)) << from.constData();
    text.replace(from, to);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

using SkinTest = PanelTest;

// Every control a row of the table names, with its built-in look.
struct Snapshot {
    // The built-in picture of each picture target, keyed by widget.
    QHash<QWidget*, QImage> pictures;
    // The geometry of each key target, used to show that a skin leaves places alone.
    QHash<QWidget*, QRect> places;
    // The text colour of each key target, used to show that the skin's ink is applied.
    QHash<QWidget*, QColor> ink;
};

// Walks every row of the table. Targets that are windows are skipped, and targets the skinner
// cannot find are left out.
Snapshot snapshot(skin::PanelSkinner& s) {
    Snapshot out;
    for (const skin::SkinRow& row : skin::skinTable()) {
        for (std::string_view n : row.pictureTargets) {
            QWidget* w = s.target(QString::fromLatin1(n));
            if (w && w->isWindow()) continue;
            if (w) out.pictures.insert(w, look(w));
        }
        for (std::string_view n : row.keyTargets) {
            QWidget* w = s.target(QString::fromLatin1(n));
            if (!w || w->isWindow()) continue;
            out.places.insert(w, w->geometry());
            out.ink.insert(w, w->palette().color(QPalette::WindowText));
        }
    }
    return out;
}

TEST_F(SkinTest, BothShippedSkinsChangeEveryPictureAndTheBuiltInLookComesBack) {
    for (const QString& name : {QStringLiteral("Midnight"), QStringLiteral("Paper")}) {
        SCOPED_TRACE(name.toStdString());
        // A fresh program for each skin, so `before` always holds the built-in look.
        app::Program& p = start();
        const Snapshot before = snapshot(p.skinner());
        QString shown;
        QObject::connect(&p, &app::Program::skinNameChanged, [&](const QString& n) { shown = n; });
        skin::SkinFile definition;
        // The definition is loaded on its own, so the skinner's notes can be checked apart from
        // the program.
        ASSERT_TRUE(definition.load(shippedKvs(name), skin::folderOfSkinFile(shippedKvs(name))));
        // Every bitmap of the table is there; only the shade panel's own
        // screen place is left out of the definition.
        const QStringList notes = p.skinner().apply(definition);
        // apply lists the entries it could not use. Only the shade title's Top and Left may
        // appear.
        EXPECT_EQ(notes, QStringList({"BtSTITLE/Top: not a number", "BtSTITLE/Left: not a number"}));
        EXPECT_FALSE(p.form1.skinPicture().isNull());
        EXPECT_FALSE(p.form8.skinPicture().isNull());
        // Every captured picture must change, and every button among them must now hold pictures.
        for (auto it = before.pictures.begin(); it != before.pictures.end(); ++it) {
            EXPECT_NE(look(it.key()), it.value()) << it.key()->metaObject()->className();
            if (auto* b = qobject_cast<panels::ImageButton*>(it.key())) {
                EXPECT_TRUE(b->hasPictures());
            }
        }
        // Places are the built-in ones; the ink of the texts is the skin's.
        for (auto it = before.places.begin(); it != before.places.end(); ++it)
            EXPECT_EQ(it.key()->geometry(), it.value());
        // Two sample texts show that the ink changed.
        EXPECT_NE(p.form1.lbState->palette().color(QPalette::WindowText), before.ink.value(p.form1.lbState));
        EXPECT_NE(p.form1.chrepeat->palette().color(QPalette::WindowText), before.ink.value(p.form1.chrepeat));

        // Through the program: remembered, named, no message.
        ASSERT_TRUE(p.ApplySkin(shippedKvs(name), QString()));
        EXPECT_EQ(p.settings.st.TxtSkin, shippedKvs(name));
        EXPECT_EQ(p.settings.st.TxtSkinPath, skin::folderOfSkinFile(shippedKvs(name)));
        EXPECT_EQ(shown, QStringLiteral("KOVA ") + name);
        EXPECT_EQ(p.skinName(), QStringLiteral("KOVA ") + name);
        EXPECT_TRUE(messages.isEmpty());

        // Restoring must clear both panel pictures, bring back every built-in picture and place,
        // and forget the file.
        p.restoreBuiltInSkin();
        EXPECT_TRUE(p.form1.skinPicture().isNull());
        EXPECT_TRUE(p.form8.skinPicture().isNull());
        for (auto it = before.pictures.begin(); it != before.pictures.end(); ++it)
            EXPECT_EQ(look(it.key()), it.value()) << it.key()->metaObject()->className();
        for (auto it = before.places.begin(); it != before.places.end(); ++it)
            EXPECT_EQ(it.key()->geometry(), it.value());
        EXPECT_TRUE(p.settings.st.TxtSkin.isEmpty());
        EXPECT_EQ(shown, skin::kDefaultSkinName);
        EXPECT_EQ(p.skinName(), skin::kDefaultSkinName);
    }
}

// At ratio 2, loadPicture must give a picture with device pixel ratio 2 and twice the pixels, so
// it covers the same screen area. The cases include a top-level bitmap, one under shade written
// with a backslash, and Main.bmp.
TEST(SkinPictures, ScaledScreensTakeTheSharpPictureAtTheSameSize) {
    const QString folder = kShipped + QStringLiteral("/Midnight/");
    for (const char* name : {"play.bmp", "shade\\eqS.bmp", "Main.bmp"}) {
        const QPixmap plain = skin::PanelSkinner::loadPicture(folder, QString::fromLatin1(name), 1.0);
        const QPixmap sharp = skin::PanelSkinner::loadPicture(folder, QString::fromLatin1(name), 2.0);
        ASSERT_FALSE(plain.isNull()) << name;
        EXPECT_EQ(plain.devicePixelRatio(), 1.0);
        EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
        EXPECT_EQ(sharp.size(), plain.size() * 2) << name;
    }
    // Without a sharp picture the plain one serves.
    QTemporaryDir d;
    // The folder holds only play.bmp, so asking for ratio 2 falls back to the plain picture at
    // ratio 1.
    ASSERT_TRUE(QFile::copy(folder + QStringLiteral("play.bmp"), d.filePath("play.bmp")));
    EXPECT_EQ(skin::PanelSkinner::loadPicture(d.path(), QStringLiteral("play.bmp"), 2.0).devicePixelRatio(), 1.0);
}

// Each case copies Midnight to a temporary folder, spoils one thing and applies the result. Only
// what was touched may fall back: no message appears, and the file is still remembered.
TEST_F(SkinTest, FaultsInASkinLeaveOnlyWhatTheyTouch) {
    struct Case {
        const char* what;
        std::function<void(const QString& folder, const QString& kvs)> spoil;
        std::function<void(app::Program&, const QRect& playBefore)> check;
    };
    const Case cases[] = {
        {"missing bitmap", [](const QString& d, const QString&) { QFile::remove(d + "play.bmp"); },
         [](app::Program& p, const QRect&) {
             EXPECT_FALSE(p.form1.btplay->hasPictures());
             EXPECT_TRUE(p.form1.btstop->hasPictures());
             EXPECT_TRUE(p.form8.btEQS->hasPictures());
         }},
        {"bitmap that is no picture",
         [](const QString& d, const QString&) {
             QFile f(d + "stop.bmp");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write("BM not really");
         },
         [](app::Program& p, const QRect&) {
             EXPECT_FALSE(p.form1.btstop->hasPictures());
             EXPECT_TRUE(p.form1.btplay->hasPictures());
         }},
        {"bad colour text",
         [](const QString&, const QString& kvs) {
             // Text put in front of the number makes the colour unreadable. lbState must then be
             // 192,192,255, while lbArtistName must not be.
             replaceInFile(kvs, "[LbSTATE]\r\nLabel=", "[LbSTATE]\r\nLabel=blue;");
         },
         [](app::Program& p, const QRect&) {
             EXPECT_EQ(p.form1.lbState->palette().color(QPalette::WindowText), QColor(192, 192, 255));
             EXPECT_NE(p.form1.lbArtistName->palette().color(QPalette::WindowText), QColor(192, 192, 255));
         }},
        {"position off the panel",
         [](const QString&, const QString& kvs) {
             // Left=9000 twips lies beyond the panel, while Top=30 fits. STOP is given a negative
             // Top.
             replaceInFile(kvs, "[BtPLAY]\r\nTop=720\r\nLeft=120", "[BtPLAY]\r\nTop=30\r\nLeft=9000");
             replaceInFile(kvs, "[BtSTOP]\r\nTop=720", "[BtSTOP]\r\nTop=-300");
         },
         [](app::Program& p, const QRect& play) {
             EXPECT_EQ(p.form1.btplay->x(), play.x());
             EXPECT_EQ(p.form1.btplay->y(), 2);  // 30 twips: the Top that fits is taken
             // Only that STOP stays on the panel is checked.
             EXPECT_GE(p.form1.btstop->y(), 0);
         }},
        {"mixed-case names",
         [](const QString& d, const QString&) {
             // Renames a bitmap, the shade folder and a bitmap inside it, so that the case-blind
             // lookup is needed at each level.
             QFile::rename(d + "play.bmp", d + "PLAY.BMP");
             QDir().rename(d + "shade", d + "Shade");
             QFile::rename(d + "Shade/eqS.bmp", d + "Shade/EQs.Bmp");
         },
         [](app::Program& p, const QRect&) {
             EXPECT_TRUE(p.form1.btplay->hasPictures());
             EXPECT_TRUE(p.form8.btEQS->hasPictures());
         }},
        {"CP932 name",
         [](const QString&, const QString& kvs) {
             // The CP932 name must come through as the skin's name.
             replaceInFile(kvs, "Name=KOVA Midnight", "Name=\x90\xc2\x82\xa2\x8b\xf3");
         },
         [](app::Program& p, const QRect&) { EXPECT_EQ(p.skinName(), QStringLiteral("青い空")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages are cleared before each case, so the check below sees only this apply.
        messages.clear();
        app::Program& p = start();
        const QRect play = p.form1.btplay->geometry();
        QTemporaryDir skinDir;
        const QString folder = skinDir.path() + QLatin1Char('/');
        copySkin(QStringLiteral("Midnight"), skinDir.path());
        const QString kvs = folder + QStringLiteral("Midnight.kvs");
        c.spoil(folder, kvs);
        // The folder is passed explicitly here, while the shipped skins above are applied with an
        // empty one.
        EXPECT_TRUE(p.ApplySkin(kvs, folder));
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_EQ(p.settings.st.TxtSkin, kvs);
        c.check(p, play);
    }
}

// Each bad file must fail and show the error message. It must clear the remembered file but keep
// the remembered folder, and leave the buttons without pictures.
TEST_F(SkinTest, AFileThatIsNoSkinIsReportedAndForgotten) {
    QByteArray binary(2048, '\0');
    // Formula bytes, so the file is not text.
    for (int i = 0; i < binary.size(); ++i) binary[i] = char((i * 37 + 11) & 0xFF);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {{"empty", QByteArray()}, {"binary", binary}, {"other INI", "[Window]\nTop=1\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app::Program& p = start();
        p.settings.st.TxtSkin = QStringLiteral("/before.kvs");
        p.settings.st.TxtSkinPath = QStringLiteral("/before/");
        messages.clear();
        const QString kvs = dir.filePath("bad.kvs");
        QFile f(kvs);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        EXPECT_FALSE(p.ApplySkin(kvs, dir.path() + "/"));
        EXPECT_EQ(messages,
                  QStringList({"error", "読み込みに失敗しました。メインパネルの表示がおかしくなる可能性があります。"}));
        EXPECT_TRUE(p.settings.st.TxtSkin.isEmpty());
        EXPECT_EQ(p.settings.st.TxtSkinPath, QStringLiteral("/before/"));
        EXPECT_FALSE(p.form1.btplay->hasPictures());
    }
    // No file named: nothing at all.
    messages.clear();
    // With an empty name the call fails and shows nothing.
    EXPECT_FALSE(program->ApplySkin(QString(), QString()));
    EXPECT_TRUE(messages.isEmpty());
}

// Writes an INI that names Paper, once with its folder and once without. Start must apply it in
// both cases, and saving then writes the folder taken from the file.
TEST_F(SkinTest, TheRememberedSkinComesBackAtStart) {
    const QString kvs = shippedKvs(QStringLiteral("Paper"));
    const struct {
        const char* what;
        QString path;
    } cases[] = {{"with its folder", skin::folderOfSkinFile(kvs)}, {"without its folder", QString()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeIni("[KOVA]\nVersion=201RSX\n[Setting]\nSkin=" + kvs.toUtf8() + "\nSkinPath=" + c.path.toUtf8() + "\n");
        app::Program& p = start();
        EXPECT_TRUE(p.form1.btplay->hasPictures());
        EXPECT_TRUE(p.form8.btPlayS->hasPictures());
        EXPECT_EQ(p.skinName(), QStringLiteral("KOVA Paper"));
        p.SavKOVAini();
        EXPECT_TRUE(iniText().contains("SkinPath=" + skin::folderOfSkinFile(kvs)));
    }
}

// Checks picking, the name and description labels, applying, reopening and Default in one window's
// life.
TEST_F(SkinTest, TheSkinWindowPicksShowsAndApplies) {
    app::Program& p = start();
    skin::frmSkinChg* w = p.showSkinWindow();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("File Select(KOVA PanelDesign Data file [*.kvs])"));
    // OK before anything is picked, with no skin applied: nothing.
    w->Command1_Click();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(w->isVisible());

    // Points the lists at Midnight's folder and picks its file. The click fills the labels from
    // the definition.
    w->pointListsAt(kShipped + QStringLiteral("/Midnight"));
    ASSERT_TRUE(w->File2->setFileName(QStringLiteral("Midnight.kvs")));
    w->File2_Click();
    EXPECT_EQ(w->LbFSkinName->text(), QStringLiteral("KOVA Midnight"));
    EXPECT_FALSE(w->LbFSkinPrep->text().isEmpty());
    w->Command1_Click();
    // OK closes the window, and the program drops it only later, so the test waits for that.
    EXPECT_TRUE(waitFor([&] { return p.skinWindowLoaded() == nullptr; }, 5000));
    EXPECT_TRUE(p.form1.btplay->hasPictures());
    EXPECT_EQ(p.settings.st.TxtSkin, shippedKvs(QStringLiteral("Midnight")));

    // Reopened, it holds only the applied file: OK applies it again from
    // that file's own folder.
    w = p.showSkinWindow();
    EXPECT_EQ(w->SkinDataFile, shippedKvs(QStringLiteral("Midnight")));
    EXPECT_TRUE(w->SkinDataPath.isEmpty());
    w->Command1_Click();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(p.settings.st.TxtSkinPath, skin::folderOfSkinFile(shippedKvs(QStringLiteral("Midnight"))));
    EXPECT_TRUE(waitFor([&] { return p.skinWindowLoaded() == nullptr; }, 5000));

    // "Default": the built-in look.
    w = p.showSkinWindow();
    // Default restores the built-in look, forgets the file and closes the window.
    w->cmdDefault_Click();
    EXPECT_FALSE(p.form1.btplay->hasPictures());
    EXPECT_TRUE(p.settings.st.TxtSkin.isEmpty());
    EXPECT_TRUE(waitFor([&] { return p.skinWindowLoaded() == nullptr; }, 5000));
}

TEST_F(SkinTest, TheAboutWindowAssemblesItsLogoThenShowsItsTexts) {
    app::Program& p = start();
    // 65 is the key code of A.
    p.actions.triggerKey(65);  // A
    tools::Form2* w = p.aboutWindowLoaded();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->Label2->isVisible());
    // The texts stay hidden until the animation ends, which here may take up to 10 s.
    ASSERT_TRUE(waitFor([&] { return w->Label2->isVisible(); }, 10000));
    EXPECT_EQ(w->step(), tools::kLogoSteps);
    EXPECT_EQ(w->Label3->text(), QStringLiteral("MPEG/Audio PLAYER + Converter"));
    EXPECT_EQ(w->LbMP3Ver->text(), tools::engineVersionLabel(vbmp3_getVersion()));
    // The logo ends assembled: each row where the last step put it.
    const QImage& stage = w->Picture1->image();
    for (int row : {0, 1, 24, 49}) {
        const int x = tools::logoRowX(row, tools::kLogoSteps - 1);
        EXPECT_EQ(stage.copy(x, row + 40, tools::kLogoWidth, 1).convertToFormat(QImage::Format_RGB32),
                  w->Picture2.copy(0, row, tools::kLogoWidth, 1).convertToFormat(QImage::Format_RGB32))
            << row;
    }
    // The links open only our own readme, never an address elsewhere.
    QList<QUrl> opened;
    // openUrl is replaced so that nothing really opens. The URLs are recorded instead.
    w->openUrl = [&](const QUrl& u) {
        opened << u;
        return true;
    };
    w->Label1_Click();
    w->Command3_Click();
    ASSERT_EQ(opened.size(), 2);
    for (const QUrl& u : opened) {
        EXPECT_TRUE(u.isLocalFile()) << u.toString().toStdString();
        EXPECT_TRUE(u.toLocalFile().endsWith(QStringLiteral("/readme.txt")));
    }
    // Enter is OK once it shows.
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return p.aboutWindowLoaded() == nullptr; }, 5000));

    // The key toggles: open, then closed again.
    p.actions.trigger(panels::ActionId::AboutWindow);
    ASSERT_TRUE(p.aboutWindowLoaded());
    EXPECT_EQ(p.aboutWindowLoaded()->step(), 0);  // the animation starts again
    p.actions.trigger(panels::ActionId::AboutWindow);
    EXPECT_TRUE(waitFor([&] { return p.aboutWindowLoaded() == nullptr; }, 5000));
}

TEST_F(SkinTest, TheReadmeViewerShowsTheReadmeOrSaysItIsLost) {
    app::Program& p = start();
    {
        // readme.txt is written into the test folder with CRLF line ends and CP932 bytes. The
        // viewer must show LF line ends and the decoded text.
        QFile f(dir.filePath("readme.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("KOVA\r\n\x90\xc2\x82\xa2\x8b\xf3\r\n");  // Shift-JIS
    }
    tools::frmHelp* h = p.showReadme();
    EXPECT_EQ(h->windowTitle(), QStringLiteral("KOVA-Read Me..."));
    EXPECT_EQ(h->Text1->toPlainText(), QStringLiteral("KOVA\n青い空\n"));
    EXPECT_TRUE(h->Text1->isReadOnly());
    EXPECT_TRUE(messages.isEmpty());

    // "Text" of the about window opens the viewer and closes the about window.
    p.about_Click();
    p.aboutWindowLoaded()->Command2_Click();
    EXPECT_TRUE(waitFor([&] { return p.aboutWindowLoaded() == nullptr; }, 5000));
    ASSERT_TRUE(p.readmeLoaded());

    // With the file gone, the viewer shows a fixed text and one message appears.
    QFile::remove(dir.filePath("readme.txt"));
    h = p.showReadme();
    EXPECT_EQ(h->Text1->toPlainText(), QStringLiteral("You lost readme.txt file."));
    EXPECT_EQ(messages, QStringList({"ファイルを開けません"}));
}

}  // namespace
}  // namespace kova::test
