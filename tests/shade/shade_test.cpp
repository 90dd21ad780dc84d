// The shade panel: its layout, the switch to and from the main panel with the
// shared position and the edge lock, its buttons, labels, keys, minimising
// and the start in the shade panel.
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>
#include <QWindow>

#include "../ui/ui_env.h"
#include "config/twips.h"
#include "panels/form8.h"
#include "panels/title_area.h"
#include "panels/widgets/image_button.h"
#include "panels/win_move.h"

namespace kova::test {
namespace {

using config::Key;
using panels::ActionId;
using panels::Form1;
using panels::Form8;

class ShadeTest : public PanelTest {
protected:
    static QRect workArea(QWidget* w) { return w->screen()->availableGeometry(); }
    // A double click on a title as the window system delivers it: press,
    // release, press with the double click, release.
    static void doubleClickTitle(panels::TitleArea* title) {
        QWindow* window = title->window()->windowHandle();
        QTest::mouseDClick(window, Qt::LeftButton, {}, title->mapTo(title->window(), title->rect().center()));
    }
};

// Counts the times a window is shown.
class ShowCounter : public QObject {
public:
    explicit ShowCounter(QWidget* w) { w->installEventFilter(this); }
    int shows = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show) ++shows;
        return false;
    }
};

TEST_F(ShadeTest, EveryControlSitsAtItsPlace) {
    auto& p = start();
    Form8& s = p.form8;
    EXPECT_EQ(s.size(), QSize(tw(4380), tw(345)));
    struct Place {
        QWidget* w;
        int l, t, width, height;
    };
    const Place places[] = {
        {s.btTitleS, 0, 0, 1000, 375},        {s.Sdiswin, 1080, 30, 2220, 135},  {s.SPicSpct, 3360, 30, 390, 135},
        {s.btnomS, 3810, 10, 270, 150},       {s.btendS, 4080, 10, 270, 150},    {s.btPlayS, 1080, 180, 270, 150},
        {s.btstopS, 1360, 180, 270, 150},     {s.btpauseS, 1650, 180, 270, 150}, {s.btRetS, 1930, 180, 270, 150},
        {s.btNextS, 2220, 180, 270, 150},     {s.btRetSX, 1935, 180, 270, 150},  {s.btNextSX, 2220, 180, 270, 150},
        {s.btejectS, 2640, 180, 270, 150},    {s.btPgmS, 2920, 180, 270, 150},   {s.lbStateS, 3240, 180, 510, 135},
        {s.lbPlaytimeS, 3240, 180, 510, 135}, {s.btEQS, 3810, 180, 270, 150},    {s.btconfigS, 4080, 180, 270, 150},
    };
    for (const Place& pl : places)
        EXPECT_EQ(pl.w->geometry(), QRect(tw(pl.l), tw(pl.t), tw(pl.width), tw(pl.height)))
            << pl.w->toolTip().toStdString();
    // As designed: previous/next hidden behind their inactive pictures, the
    // state label shown, the time label hidden.
    EXPECT_TRUE(s.btRetS->isHidden() && s.btNextS->isHidden());
    EXPECT_FALSE(s.btRetSX->isHidden() || s.btNextSX->isHidden());
    EXPECT_FALSE(s.lbStateS->isHidden());
    EXPECT_TRUE(s.lbPlaytimeS->isHidden());
    EXPECT_FALSE(s.isVisible());
}

TEST_F(ShadeTest, RoundTripSharesThePositionAndLocksToTheEdges) {
    auto& p = start();
    Form1& f = p.form1;
    Form8& s = p.form8;
    p.settings.st.TxtTagOutPut = "0";
    f.move(120, 90);
    QTest::mouseDClick(f.btTitle, Qt::LeftButton);
    ASSERT_TRUE(s.isVisible());
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(p.panels.shadeShown());
    EXPECT_EQ(s.pos(), QPoint(120, 90));
    EXPECT_EQ(p.settings.st.TxtWindow, "1");

    // 5 pixels from the work area's left edge: the lock snaps it on return,
    // even with the edge lock switched off for drags.
    const QRect w = workArea(&s);
    s.move(w.left() + 5, w.top() + 100);
    emit s.btnomS->clicked();
    EXPECT_FALSE(s.isVisible());
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(p.settings.st.TxtWindow, "0");
    EXPECT_EQ(f.pos(), QPoint(w.left(), w.top() + 100));
    EXPECT_EQ(s.pos(), QPoint(w.left(), w.top() + 100));  // locked too

    // Away from the edges nothing snaps.
    QTest::mouseDClick(f.btTitle, Qt::LeftButton);
    s.move(w.left() + 50, w.top() + 60);
    QTest::mouseDClick(s.btTitleS, Qt::LeftButton);  // the title double click returns too
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.pos(), QPoint(w.left() + 50, w.top() + 60));
}

// With the edge lock on, the release that ends the switching double click can
// reach the title of the panel just hidden. It used to lock the panels before
// the new one was placed, which left a panel (and the saved position) at the
// screen's origin.
TEST_F(ShadeTest, SwitchingBackAndForthWithTheEdgeLockKeepsThePlace) {
    auto& p = start();
    Form1& f = p.form1;
    Form8& s = p.form8;
    p.settings.st.TxtTagOutPut = "1";
    const QRect w = workArea(&f);
    const QPoint place(w.left() + 120, w.top() + 90);  // away from every edge
    f.move(place);
    QSignalSpy mainDrag(f.btTitle, &panels::TitleArea::dragFinished);
    QSignalSpy shadeDrag(s.btTitleS, &panels::TitleArea::dragFinished);
    for (int round = 0; round < 4; ++round) {
        const bool toShade = round % 2 == 0;
        panels::TitleArea* title = toShade ? f.btTitle : s.btTitleS;  // of the panel in use
        QSignalSpy& drags = toShade ? mainDrag : shadeDrag;
        doubleClickTitle(title);
        ASSERT_EQ(s.isVisible(), toShade) << round;
        ASSERT_EQ(f.isVisible(), !toShade) << round;
        // A press and release that reach the title just hidden end a drag
        // there.
        const int before = drags.count();
        QTest::mousePress(title, Qt::LeftButton);
        QTest::mouseRelease(title, Qt::LeftButton);
        ASSERT_EQ(drags.count(), before + 1) << round;
        for (QWidget* panel : {static_cast<QWidget*>(&f), static_cast<QWidget*>(&s)})
            EXPECT_EQ(panel->pos(), place) << panel->metaObject()->className() << " round " << round;
        p.panels.storeGeometry();
        EXPECT_EQ(p.settings.single(Key::Left), place.x() * 15.0) << round;
        EXPECT_EQ(p.settings.single(Key::Top), place.y() * 15.0) << round;
    }
    doubleClickTitle(f.btTitle);  // end in the shade panel
    ASSERT_TRUE(s.isVisible());
    p.end_Click();
    const QString ini = iniText();
    EXPECT_TRUE(ini.contains(QStringLiteral("Top=%1\n").arg(place.y() * 15))) << ini.toStdString();
    EXPECT_TRUE(ini.contains(QStringLiteral("Left=%1\n").arg(place.x() * 15)));
    EXPECT_FALSE(ini.contains("Top=0\n") || ini.contains("Left=0\n"));
}

TEST_F(ShadeTest, TitleDragLocksOnlyWhenTheEdgeLockIsOn) {
    auto& p = start();
    Form8& s = p.form8;
    QTest::mouseDClick(p.form1.btTitle, Qt::LeftButton);
    const QRect w = workArea(&s);
    for (const char* lock : {"0", "1"}) {
        p.settings.st.TxtTagOutPut = lock;
        emit s.btTitleS->dragMoved(QPoint(w.left() + 8, w.top() + 80));
        emit s.btTitleS->dragFinished();
        EXPECT_EQ(s.x(), QString(lock) == "1" ? w.left() : w.left() + 8) << lock;
    }
}

TEST_F(ShadeTest, ScreenCycleMovesTheShadeAndTheMainPanelFollows) {
    auto& p = start();
    Form1& f = p.form1;
    Form8& s = p.form8;
    config::PlayerFlags& flags = p.player.flags;
    QTest::mouseDClick(f.btTitle, Qt::LeftButton);
    const QRect w = workArea(&s);
    flags.ScrState = 2;  // next: top-left
    QTest::keyClick(s.windowHandle(), Qt::Key_F5);
    EXPECT_EQ(s.pos(), w.topLeft());
    EXPECT_EQ(f.pos(), w.topLeft());
    EXPECT_EQ(flags.ScrState, 3);
    // The command line's cycle acts on the visible panel: the shade panel.
    flags.ScrState = 5;
    p.panels.ChgMoveScr();
    EXPECT_EQ(s.pos(), QPoint(w.right() + 1 - s.width(), w.bottom() + 1 - s.height()));
    EXPECT_EQ(f.pos(), s.pos());
    // The main panel's screen button moves the shade panel with it.
    emit s.btnomS->clicked();
    flags.ScrState = 2;
    emit f.btScr->clicked();
    EXPECT_EQ(s.pos(), f.pos());
}

// Only one of the two panels is ever shown: minimising the shade panel,
// by its action or its key, leaves the hidden main panel hidden.
TEST_F(ShadeTest, MinimiseInTheShadePanelNeverShowsTheMainPanel) {
    const struct {
        const char* taskState;  // "1": no tray icon
        bool trayIcon;
        bool byKey;
        bool shadeHidden;  // into the tray rather than minimised
    } cases[] = {
        {"0", false, false, false}, {"0", false, true, false},  {"0", true, false, true},
        {"0", true, true, true},    {"1", false, false, false}, {"1", true, true, false},
    };
    auto& p = start();
    Form1& f = p.form1;
    Form8& s = p.form8;
    bool trayIcon = false;
    p.setTrayIconShown([&trayIcon] { return trayIcon; });
    QTest::mouseDClick(f.btTitle, Qt::LeftButton);
    ASSERT_TRUE(s.isVisible());
    ShowCounter mainShows(&f);
    for (const auto& c : cases) {
        const std::string name = std::string("TaskState ") + c.taskState + (c.trayIcon ? " tray" : " no tray") +
                                 (c.byKey ? " key M" : " action");
        p.settings.st.TxtTaskState = c.taskState;
        trayIcon = c.trayIcon;
        if (c.byKey)
            QTest::keyClick(s.windowHandle(), Qt::Key_M);
        else
            p.actions.trigger(ActionId::Minimize);
        QCoreApplication::processEvents();
        EXPECT_EQ(mainShows.shows, 0) << name;
        EXPECT_FALSE(f.isVisible()) << name;
        if (c.shadeHidden) {
            EXPECT_FALSE(s.isVisible()) << name;
        } else {
            EXPECT_TRUE(s.isVisible()) << name;
            EXPECT_TRUE(s.windowState() & Qt::WindowMinimized) << name;
        }
        EXPECT_EQ(&p.panels.current(), static_cast<QWidget*>(&s)) << name;
        // Back from the tray or the task bar.
        s.showNormal();
        ASSERT_TRUE(s.isVisible());
        ASSERT_FALSE(f.isVisible());
    }
    // The count sees a show: switching back shows the main panel once.
    p.actions.trigger(ActionId::ShadePanel);
    EXPECT_EQ(mainShows.shows, 1);
}

TEST_F(ShadeTest, TransportButtonsDriveThePlayer) {
    auto& p = start();
    Form8& s = p.form8;
    p.settings.st.diswin = fixture("l3_44k_joint_cbr128.mp3");
    p.player.Opendata();
    QTest::mouseDClick(p.form1.btTitle, Qt::LeftButton);
    emit s.btPlayS->clicked();
    EXPECT_EQ(s.lbStateS->text(), "PLAY");
    EXPECT_EQ(vbmp3_getState(nullptr), 1);
    emit s.btpauseS->clicked();
    EXPECT_EQ(s.lbStateS->text(), "PAUSE");
    emit s.btstopS->clicked();
    EXPECT_EQ(s.lbStateS->text(), "STOP");
    EXPECT_EQ(vbmp3_getState(nullptr), 0);
    EXPECT_EQ(s.Sdiswin->text(), p.form1.lbTrackName->text());
    EXPECT_EQ(s.windowTitle(), fixture("l3_44k_joint_cbr128.mp3") + "：KOVA");
}

TEST_F(ShadeTest, PreviousRunsOnlyInProgramModeAndTheProgramButtonIsTheMainPanels) {
    auto& p = start();
    Form1& f = p.form1;
    Form8& s = p.form8;
    int previous = 0, previousEntry = 0, program = 0, endProgram = 0;
    p.actions.bind(ActionId::EndProgram, [&endProgram] { ++endProgram; });
    p.actions.bind(ActionId::Previous, [&previous] { ++previous; });
    p.actions.bind(ActionId::PreviousEntry, [&previousEntry] { ++previousEntry; });
    p.actions.bind(ActionId::ProgramButton, [&program] { ++program; });
    emit s.btRetS->doubleClicked();
    EXPECT_EQ(previousEntry, 0);
    // In program mode the double click steps to the previous entry, a single
    // click (once the double-click time has passed) runs previous.
    p.list.DDNormalPgm();
    emit s.btRetS->doubleClicked();
    EXPECT_EQ(previousEntry, 1);
    emit s.btRetS->clicked();
    EXPECT_TRUE(waitFor([&] { return previous == 1; }, 5000));
    EXPECT_EQ(previousEntry, 1);
    // The shade panel's program button is the main panel's program button
    // (which ends a running program itself); btUnPgm only ends.
    emit s.btPgmS->clicked();
    emit f.btPgm->clicked();
    emit f.btUnPgm->clicked();
    EXPECT_EQ(program, 2);
    EXPECT_EQ(endProgram, 1);
    s.setProgramButtons(true);
    EXPECT_FALSE(s.btRetS->isHidden());
    EXPECT_TRUE(s.btRetSX->isHidden());
}

TEST_F(ShadeTest, StateAndTimeLabelsSwapAndTheChoiceIsRemembered) {
    {
        auto& p = start();
        Form8& s = p.form8;
        QTest::mouseDClick(p.form1.btTitle, Qt::LeftButton);
        QTest::mouseClick(s.lbStateS, Qt::LeftButton);
        EXPECT_TRUE(s.lbStateS->isHidden());
        EXPECT_FALSE(s.lbPlaytimeS->isHidden());
        p.end_Click();
        EXPECT_TRUE(iniText().contains("StateModeS=False"));
    }
    auto& p = start();
    Form8& s = p.form8;
    EXPECT_FALSE(s.stateMode());
    QTest::mouseClick(s.lbPlaytimeS, Qt::LeftButton);
    EXPECT_TRUE(s.stateMode());
    p.end_Click();
    EXPECT_TRUE(iniText().contains("StateModeS=True"));
}

TEST_F(ShadeTest, EndButtonSavesTheShadePositionAndQuits) {
    auto& p = start();
    Form8& s = p.form8;
    QTest::mouseDClick(p.form1.btTitle, Qt::LeftButton);
    s.move(200, 150);
    emit s.btendS->clicked();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(iniText().contains("Top=2250")) << iniText().toStdString();
    EXPECT_TRUE(iniText().contains("Left=3000"));
    EXPECT_TRUE(iniText().contains("Window=1"));
}

TEST_F(ShadeTest, RightClickOpensTheMainMenuAndDropsOpenFiles) {
    auto& p = start();
    Form8& s = p.form8;
    QTest::mouseDClick(p.form1.btTitle, Qt::LeftButton);
    QSignalSpy menu(&p, &app::Program::mainMenuRequested);
    // The panel's own face: a point no control covers.
    QPoint face(-1, -1);
    for (int y = 0; y < s.height() && face.x() < 0; ++y)
        for (int x = 0; x < s.width(); ++x)
            if (!s.childAt(x, y)) {
                face = QPoint(x, y);
                break;
            }
    ASSERT_GE(face.x(), 0);
    QTest::mouseClick(&s, Qt::RightButton, {}, face);
    for (QWidget* w : {static_cast<QWidget*>(s.Sdiswin), static_cast<QWidget*>(s.SPicSpct)})
        QTest::mouseClick(w, Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_EQ(menu.count(), 3);
    // A label that passes the press on is not the face.
    QTest::mouseClick(s.lbStateS, Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_EQ(menu.count(), 3);

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(fixture("l3_44k_joint_cbr128.mp3"))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&s, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&s, &drop);
    EXPECT_EQ(p.settings.st.diswin, fixture("l3_44k_joint_cbr128.mp3"));
    EXPECT_EQ(vbmp3_getState(nullptr), 1);
    emit s.btejectS->filesDropped({fixture("pcm16_44k_stereo.wav")});
    EXPECT_EQ(p.settings.st.diswin, fixture("pcm16_44k_stereo.wav"));
}

TEST_F(ShadeTest, LevelLinesFollowTheirEnds) {
    auto& p = start();
    Form8& s = p.form8;
    EXPECT_EQ(s.SPicSpct->endL(), 240);
    // The main panel's view tick sets them.
    emit p.form1.levelLinesChanged(60, 200, true);
    EXPECT_EQ(s.SPicSpct->endL(), 60);
    EXPECT_EQ(s.SPicSpct->endR(), 200);
    EXPECT_TRUE(s.SPicSpct->linesVisible());
    // The settings' view switch hides them, and shows them at their design
    // length again.
    p.form1.setViewOff(true);
    EXPECT_FALSE(s.SPicSpct->linesVisible());
    p.form1.setViewOff(false);
    EXPECT_TRUE(s.SPicSpct->linesVisible());
    EXPECT_EQ(s.SPicSpct->endL(), 240);
}

struct StartCase {
    const char* name;
    bool rememberedFile;
    const char* window;
    const char* task;
    bool commandLineFile;
    bool shade;
};

class ShadeStartTest : public ShadeTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ShadeStartTest, StartsInTheShadePanelOnlyWhenTheRulesSay) {
    const StartCase& c = GetParam();
    QByteArray ini = "[KOVA]\nVersion=201RSX\n[Position]\nTop=1500\nLeft=1800\n[Setting]\nWindow=";
    ini += c.window;
    if (c.rememberedFile) ini += "\nFileName=" + fixture("l3_44k_joint_cbr128.mp3").toUtf8();
    ini += "\n[StartUp]\nTask=";
    ini += c.task;
    ini += "\n";
    writeIni(ini);
    QStringList args;
    if (c.commandLineFile) args << fixture("pcm16_44k_stereo.wav");
    auto& p = start(args);
    Form8& s = p.form8;
    EXPECT_EQ(s.isVisible(), c.shade);
    EXPECT_EQ(p.form1.isVisible(), !c.shade);
    EXPECT_EQ(p.panels.shadeShown(), c.shade);
    if (c.shade) {
        EXPECT_EQ(p.settings.st.TxtWindow, "1");
        EXPECT_EQ(s.pos(), QPoint(120, 100));
        EXPECT_EQ(s.Sdiswin->text(), p.form1.lbTrackName->text());
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, ShadeStartTest,
                         ::testing::Values(StartCase{"RememberedFileAndWindow1", true, "1", "0", false, true},
                                           StartCase{"NoRememberedFile", false, "1", "0", false, false},
                                           StartCase{"Window0", true, "0", "0", false, false},
                                           StartCase{"TrayOnly", true, "1", "1", false, false},
                                           StartCase{"CommandLineFile", true, "1", "0", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShadeTest, CommandLineSwitchesPanels) {
    auto& p = start({"/w"});
    Form8& s = p.form8;
    EXPECT_TRUE(s.isVisible());
    EXPECT_FALSE(p.form1.isVisible());
    EXPECT_EQ(p.settings.st.TxtWindow, "1");
    EXPECT_EQ(p.settings.st.TxtTask, "0");
    p.receiveForwarded({"/n"}, dir.path());
    EXPECT_FALSE(s.isVisible());
    EXPECT_TRUE(p.form1.isVisible());
    EXPECT_EQ(p.settings.st.TxtWindow, "0");
}

}  // namespace
}  // namespace kova::test
