// The shade panel: its layout, the switch to and from the main panel with the
// shared position and the edge lock, its buttons, labels, keys and the start
// in the shade panel.
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>

#include "../ui/ui_env.h"
#include "panels/form8.h"
#include "panels/title_area.h"
#include "panels/widgets/image_button.h"
#include "panels/win_move.h"

namespace kova::test {
namespace {

using panels::Form8;
using panels::tw;

class ShadeTest : public PanelTest {
protected:
    Form8& shadeOf(panels::Form1& f) { return *f.form8; }
    QRect workArea(QWidget* w) { return w->screen()->availableGeometry(); }
};

TEST_F(ShadeTest, EveryControlSitsAtItsPlace) {
    auto& f = start();
    Form8& s = shadeOf(f);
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
    for (const Place& p : places)
        EXPECT_EQ(p.w->geometry(), QRect(tw(p.l), tw(p.t), tw(p.width), tw(p.height))) << p.w->toolTip().toStdString();
    // As designed: previous/next hidden behind their inactive pictures, the
    // state label shown, the time label hidden.
    EXPECT_TRUE(s.btRetS->isHidden() && s.btNextS->isHidden());
    EXPECT_FALSE(s.btRetSX->isHidden() || s.btNextSX->isHidden());
    EXPECT_FALSE(s.lbStateS->isHidden());
    EXPECT_TRUE(s.lbPlaytimeS->isHidden());
    EXPECT_FALSE(s.isVisible());
}

TEST_F(ShadeTest, RoundTripSharesThePositionAndLocksToTheEdges) {
    auto& f = start();
    Form8& s = shadeOf(f);
    f.st.TxtTagOutPut = "0";
    f.move(120, 90);
    QTest::mouseDClick(f.btTitle, Qt::LeftButton);
    ASSERT_TRUE(s.isVisible());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(s.pos(), QPoint(120, 90));
    EXPECT_EQ(f.st.TxtWindow, "1");

    // 5 pixels from the work area's left edge: the lock snaps it on return,
    // even with the edge lock switched off for drags.
    const QRect w = workArea(&s);
    s.move(w.left() + 5, w.top() + 100);
    emit s.btnomS->clicked();
    EXPECT_FALSE(s.isVisible());
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.st.TxtWindow, "0");
    EXPECT_EQ(f.pos(), QPoint(w.left(), w.top() + 100));
    EXPECT_EQ(s.pos(), QPoint(w.left(), w.top() + 100));  // locked too

    // Away from the edges nothing snaps.
    QTest::mouseDClick(f.btTitle, Qt::LeftButton);
    s.move(w.left() + 50, w.top() + 60);
    QTest::mouseDClick(s.btTitleS, Qt::LeftButton);  // the title double click returns too
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.pos(), QPoint(w.left() + 50, w.top() + 60));
}

TEST_F(ShadeTest, TitleDragLocksOnlyWhenTheEdgeLockIsOn) {
    auto& f = start();
    Form8& s = shadeOf(f);
    QTest::mouseDClick(f.btTitle, Qt::LeftButton);
    const QRect w = workArea(&s);
    for (const char* lock : {"0", "1"}) {
        f.st.TxtTagOutPut = lock;
        emit s.btTitleS->dragMoved(QPoint(w.left() + 8, w.top() + 80));
        emit s.btTitleS->dragFinished();
        EXPECT_EQ(s.x(), QString(lock) == "1" ? w.left() : w.left() + 8) << lock;
    }
}

TEST_F(ShadeTest, ScreenCycleMovesTheShadeAndTheMainPanelFollows) {
    auto& f = start();
    Form8& s = shadeOf(f);
    QTest::mouseDClick(f.btTitle, Qt::LeftButton);
    const QRect w = workArea(&s);
    f.flags.ScrState = 2;  // next: top-left
    QTest::keyClick(s.windowHandle(), Qt::Key_F5);
    EXPECT_EQ(s.pos(), w.topLeft());
    EXPECT_EQ(f.pos(), w.topLeft());
    EXPECT_EQ(f.flags.ScrState, 3);
    // The command line's cycle acts on the visible panel: the shade panel.
    f.flags.ScrState = 5;
    f.ChgMoveScr();
    EXPECT_EQ(s.pos(), QPoint(w.right() + 1 - s.width(), w.bottom() + 1 - s.height()));
    EXPECT_EQ(f.pos(), s.pos());
    // The main panel's screen button moves the shade panel with it.
    emit s.btnomS->clicked();
    f.flags.ScrState = 2;
    emit f.btScr->clicked();
    EXPECT_EQ(s.pos(), f.pos());
}

TEST_F(ShadeTest, TransportButtonsDriveTheMainPanel) {
    auto& f = start();
    Form8& s = shadeOf(f);
    f.st.diswin = fixture("l3_44k_joint_cbr128.mp3");
    f.Opendata();
    QTest::mouseDClick(f.btTitle, Qt::LeftButton);
    emit s.btPlayS->clicked();
    EXPECT_EQ(s.lbStateS->text(), "PLAY");
    emit s.btpauseS->clicked();
    EXPECT_EQ(s.lbStateS->text(), "PAUSE");
    emit s.btstopS->clicked();
    EXPECT_EQ(s.lbStateS->text(), "STOP");
    EXPECT_EQ(s.Sdiswin->text(), f.lbTrackName->text());
    EXPECT_EQ(s.windowTitle(), fixture("l3_44k_joint_cbr128.mp3") + "：KOVA");
}

TEST_F(ShadeTest, PreviousAndNextDoNothingOutsideProgramMode) {
    auto& f = start();
    Form8& s = shadeOf(f);
    QSignalSpy next(f.btNext, &panels::ImageButton::clicked);
    emit s.btNextS->clicked();
    EXPECT_EQ(next.count(), 0);
    // In program mode (btUnPgm shown) the main panel's next runs.
    f.btPgm->hide();
    f.btUnPgm->show();
    emit s.btNextS->clicked();
    EXPECT_EQ(next.count(), 1);
    // The program button follows which of btPgm and btUnPgm is shown.
    QSignalSpy unPgm(f.btUnPgm, &panels::ImageButton::clicked);
    QSignalSpy pgm(f.btPgm, &panels::ImageButton::clicked);
    emit s.btPgmS->clicked();
    EXPECT_EQ(unPgm.count(), 1);
    EXPECT_EQ(pgm.count(), 0);
    s.setProgramButtons(true);
    EXPECT_FALSE(s.btRetS->isHidden());
    EXPECT_TRUE(s.btRetSX->isHidden());
}

TEST_F(ShadeTest, StateAndTimeLabelsSwapAndTheChoiceIsRemembered) {
    {
        auto& f = start();
        Form8& s = shadeOf(f);
        QTest::mouseDClick(f.btTitle, Qt::LeftButton);
        QTest::mouseClick(s.lbStateS, Qt::LeftButton);
        EXPECT_TRUE(s.lbStateS->isHidden());
        EXPECT_FALSE(s.lbPlaytimeS->isHidden());
        f.end_Click();
        EXPECT_TRUE(iniText().contains("StateModeS=False"));
    }
    form.reset();
    auto& f = start();
    Form8& s = shadeOf(f);
    EXPECT_FALSE(s.stateMode());
    QTest::mouseClick(s.lbPlaytimeS, Qt::LeftButton);
    EXPECT_TRUE(s.stateMode());
    f.end_Click();
    EXPECT_TRUE(iniText().contains("StateModeS=True"));
}

TEST_F(ShadeTest, EndButtonSavesTheShadePositionAndQuits) {
    auto& f = start();
    Form8& s = shadeOf(f);
    QTest::mouseDClick(f.btTitle, Qt::LeftButton);
    s.move(200, 150);
    emit s.btendS->clicked();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(iniText().contains("Top=2250")) << iniText().toStdString();
    EXPECT_TRUE(iniText().contains("Left=3000"));
    EXPECT_TRUE(iniText().contains("Window=1"));
}

TEST_F(ShadeTest, RightClickOpensTheMainMenuAndDropsOpenFiles) {
    auto& f = start();
    Form8& s = shadeOf(f);
    QTest::mouseDClick(f.btTitle, Qt::LeftButton);
    QSignalSpy menu(&f, &panels::Form1::mainMenuRequested);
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
    EXPECT_EQ(f.st.diswin, fixture("l3_44k_joint_cbr128.mp3"));
    EXPECT_EQ(vbmp3_getState(nullptr), 1);
    emit s.btejectS->filesDropped({fixture("pcm16_44k_stereo.wav")});
    EXPECT_EQ(f.st.diswin, fixture("pcm16_44k_stereo.wav"));
}

TEST_F(ShadeTest, LevelLinesFollowTheirEnds) {
    auto& f = start();
    Form8& s = shadeOf(f);
    EXPECT_EQ(s.SPicSpct->endL(), 240);
    // The main panel's view tick sets them.
    f.levelLineL = 60;
    f.levelLineR = 200;
    emit f.levelLinesChanged();
    EXPECT_EQ(s.SPicSpct->endL(), 60);
    EXPECT_EQ(s.SPicSpct->endR(), 200);
    // The settings' view switch hides them.
    f.levelLinesVisible = false;
    emit f.levelLinesChanged();
    EXPECT_FALSE(s.SPicSpct->linesVisible());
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
    auto& f = start(args);
    Form8& s = shadeOf(f);
    EXPECT_EQ(s.isVisible(), c.shade);
    EXPECT_EQ(f.isVisible(), !c.shade);
    if (c.shade) {
        EXPECT_EQ(f.st.TxtWindow, "1");
        EXPECT_EQ(s.pos(), QPoint(120, 100));
        EXPECT_EQ(s.Sdiswin->text(), f.lbTrackName->text());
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
    auto& f = start({"/w"});
    Form8& s = shadeOf(f);
    EXPECT_TRUE(s.isVisible());
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.menus.mnuhEnabled);
    f.receiveForwarded({"/n"}, dir.path());
    EXPECT_FALSE(s.isVisible());
    EXPECT_TRUE(f.isVisible());
}

}  // namespace
}  // namespace kova::test
