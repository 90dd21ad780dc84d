// Pages 2, 3 and 4 of the settings window: the player's basic options, the
// power-off timer, the view, the volume kind, the time display and the
// status lines.
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTime>
#include <QVBoxLayout>

#include "config/ini.h"
#include "config/option_text.h"
#include "config/settings.h"
#include "effect/ve_link.h"
#include "player/player.h"
#include "settings/form6.h"
#include "sound/sound_state.h"

namespace kova::settings {

using config::Key;

namespace {

// Builds a parentless check box with an object name and tooltip; the page layouts reparent it.
QCheckBox* check(const char* name, const QString& caption, const QString& tip) {
    auto* c = new QCheckBox(caption);
    c->setObjectName(QLatin1String(name));
    c->setToolTip(tip);
    return c;
}

// Every OK button on these pages shares the same caption and tooltip.
QPushButton* okButton(const char* name) {
    auto* b = new QPushButton(QStringLiteral("OK"));
    b->setObjectName(QLatin1String(name));
    b->setToolTip(QStringLiteral("設定の反映"));
    return b;
}

// Only an exact "1" counts as on: "", "0" and " 1" are all false.
bool isOne(const QString& field) {
    return field == QLatin1String("1");
}
QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// A label that reacts to a click ("Default" of the view interval).
class ClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    // Left empty, the label ignores clicks.
    std::function<void()> clicked;

protected:
    // Only a left-button release calls the callback; other buttons and an unset callback do
    // nothing.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && clicked) clicked();
    }
};

// A two-character box starting at "00", wide enough for three digits plus padding so two digits
// are never clipped. The max length limits typing only; the value's range is not checked, so "99"
// is accepted.
QLineEdit* timeBox(const char* name) {
    auto* box = new QLineEdit(QStringLiteral("00"));
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(2);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 10);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

}  // namespace

// Builds page 2's widgets into Form6 members that connectPlayerPages, loadPlayerPages and
// Command3_Click use, so it must run first.
QWidget* Form6::buildPage2() {
    Frame2 = new QGroupBox(QStringLiteral("基本設定1"));
    Frame2->setObjectName(QStringLiteral("Frame2"));
    ChSave = check("ChSave", QStringLiteral("終了時に設定を保存しない"), QStringLiteral("終了時に設定を保存しません"));
    ChTask = check("ChTask", QStringLiteral("常にタスクトレイに格納する"),
                   QStringLiteral("メインパネルを表示せず、タスクトレイで動作します"));
    ChTaskState = check("ChTaskState", QStringLiteral("タスクトレイに常駐させない"),
                        QStringLiteral("タスクトレイにアイコンを表示しません"));
    ChFront =
        check("ChFront", QStringLiteral("常に前面表示する"), QStringLiteral("メインパネルを常に前面に表示します"));
    ChAutoTag = check("ChAutoTag", QStringLiteral("自動タグ書き込みを使う(標準MP3のみ)"),
                      QStringLiteral("タグのタイトルが空の時、ファイル名を書き込みます"));
    ChShoutCut = check("ChShoutCut", QStringLiteral("ショートカットキーを無効にする"),
                       QStringLiteral("ショートカットキーを使用しません"));
    ChPgmError = check("ChPgmError", QStringLiteral("リスト上に無いファイルデータを自動削除する"),
                       QStringLiteral("プログラム再生で開けないファイルをリストから削除します"));
    ChTagV2 = check("ChTagV2", QStringLiteral("ID3TAG Ver2を自動的に削除する"),
                    QStringLiteral("MP3ファイルからID3v2のデータを削除します"));
    ChFileTag = check("ChFileTag", QStringLiteral("ファイル選択時にTAG情報を表示する"),
                      QStringLiteral("ファイル選択中にタグ情報ウィンドウを開きます"));
    ChView = check("ChView", QStringLiteral("オシロ/スペアナ表示をしない"),
                   QStringLiteral("オシロスコープ/スペクトラムアナライザを表示しません"));
    scTimeView = new QScrollBar(Qt::Horizontal);
    scTimeView->setObjectName(QStringLiteral("scTimeView"));
    // The interval runs from 10 to 200 in steps of 10. QScrollBar clamps setValue into this range,
    // so a loaded 500 shows as 200 and 9 shows as 10.
    scTimeView->setRange(10, 200);
    scTimeView->setSingleStep(10);
    scTimeView->setPageStep(10);
    scTimeView->setValue(20);
    scTimeView->setToolTip(QStringLiteral("この値が小さいほどオシロ/スペアナ表示の速度が上がります"));
    // TxtView is a read-only mirror of scTimeView, kept in step by the valueChanged connection; it
    // starts at "20" to match the scroll bar.
    TxtView = new QLineEdit(QStringLiteral("20"));
    TxtView->setObjectName(QStringLiteral("TxtView"));
    TxtView->setReadOnly(true);
    TxtView->setFixedWidth(TxtView->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 10);
    TxtView->setToolTip(scTimeView->toolTip());
    auto* def = new ClickLabel(QStringLiteral("Default"));
    def->setObjectName(QStringLiteral("LbTVDef"));
    def->setToolTip(QStringLiteral("デフォルトに戻します"));
    def->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    // setValue emits valueChanged when the value changes, so TxtView follows the reset.
    def->clicked = [this] { scTimeView->setValue(20); };
    LbTVDef = def;
    ChPowOff =
        check("ChPowOff", QStringLiteral("パワーオフタイマー有効"), QStringLiteral("パワーオフタイマーを使用します"));
    ChNoSDown = check("ChNoSDown", QStringLiteral("シャットダウンさせない"),
                      QStringLiteral("設定時刻にKOVA PLAYERを終了するだけで、電源は切りません"));
    TxtTimeHH = timeBox("TxtTimeHH");
    TxtTimeNN = timeBox("TxtTimeNN");
    TxtTimeSS = timeBox("TxtTimeSS");
    PulSleep = new QPushButton(QStringLiteral("Preset"));
    PulSleep->setObjectName(QStringLiteral("PulSleep"));
    PulSleep->setToolTip(QStringLiteral("パワーオフ時刻のプリセットを選びます"));
    // The menu is parented to Form6 and placed in no layout; PulSleep pops it up at the cursor.
    btSleepPul = new QMenu(QStringLiteral("SleepPul"), this);
    btSleepPul->setObjectName(QStringLiteral("btSleepPul"));
    // i is captured by value, so each action keeps its own preset index.
    for (int i = 0; i < config::kPowerOffPresetCount; ++i)
        btSleepPul->addAction(config::powerOffPresetCaption(i), this, [this, i] { powerOffPreset(i); });
    Command3 = okButton("Command3");

    auto* v = new QVBoxLayout(Frame2);
    for (QCheckBox* c :
         {ChSave, ChTask, ChTaskState, ChFront, ChAutoTag, ChShoutCut, ChPgmError, ChTagV2, ChFileTag, ChView})
        v->addWidget(c);
    auto* view = new QHBoxLayout;
    view->addWidget(new QLabel(QStringLiteral("オシロ/スペアナ書換頻度=")));
    view->addWidget(TxtView);
    view->addWidget(LbTVDef);
    view->addStretch(1);
    v->addLayout(view);
    v->addWidget(scTimeView);
    auto* power = new QHBoxLayout;
    power->addWidget(ChPowOff);
    power->addWidget(ChNoSDown);
    power->addStretch(1);
    v->addLayout(power);
    auto* time = new QHBoxLayout;
    time->addWidget(new QLabel(QStringLiteral("タイマー設定：")));
    time->addWidget(TxtTimeHH);
    time->addWidget(new QLabel(QStringLiteral("：")));
    time->addWidget(TxtTimeNN);
    time->addWidget(new QLabel(QStringLiteral("：")));
    time->addWidget(TxtTimeSS);
    time->addWidget(PulSleep);
    time->addStretch(1);
    v->addLayout(time);
    auto* ok = new QHBoxLayout;
    ok->addStretch(1);
    ok->addWidget(Command3);
    v->addLayout(ok);
    return Frame2;
}

// Builds page 3 inside Frame4. Its widget members are read by loadPlayerPages and Command4_Click.
QWidget* Form6::buildPage3() {
    Frame4 = new QGroupBox(QStringLiteral("基本設定2"));
    Frame4->setObjectName(QStringLiteral("Frame4"));
    ChFrameLoad = check("ChFrameLoad", QStringLiteral("全フレームをロードする(時間が掛かります)"),
                        QStringLiteral("ファイル全体を読み、正確な値を求めます"));
    ChQuickSeek = check("ChQuickSeek", QStringLiteral("クイックシークを使用する"),
                        QStringLiteral("最初のフレームから推定してシークします"));
    // Quick seek starts on; loadPlayerPages then sets it from TxtQuickSeek.
    ChQuickSeek->setChecked(true);
    ChTagOutput = check("ChTagOutput", QStringLiteral("メインパネルを画面端にロックする"),
                        QStringLiteral("メインパネルを画面の中に留めます"));
    ChSoftVol = check("ChSoftVol", QStringLiteral("ソフトボリュームコントロールを使う"),
                      QStringLiteral("ソフトウェアで音量を調整します(通常の音量は使いません)"));
    ChOFileName = check("ChOFileName", QStringLiteral("外部出力時にロード中のファイル名を渡す"),
                        QStringLiteral("外部アプリケーションにロード中のファイルを渡します"));
    // The group is exclusive, and its ids 0 to 3 are the values stored in fftChoice and handed to
    // setFftWindow.
    OpWaveFFT = new QButtonGroup(this);
    const QString fftNames[4] = {QStringLiteral("rectangle"), QStringLiteral("hanning (Default)"),
                                 QStringLiteral("hamming"), QStringLiteral("blackman")};
    auto* fft = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(fftNames[i]);
        r->setObjectName(QStringLiteral("OpWaveFFT%1").arg(i));
        OpWaveFFT->addButton(r, i);
        // Places the four buttons in two rows of two: id 0 at (0,0), 1 at (0,1), 2 at (1,0), 3 at
        // (1,1).
        fft->addWidget(r, i / 2, i % 2);
    }
    // Id 1 is the default, the same fallback loadPlayerPages uses when TxtFFT does not parse.
    OpWaveFFT->button(1)->setChecked(true);
    LbSkinName = new QLabel(QStringLiteral("KOVA Default Skin(Ocean Blue)"));
    LbSkinName->setObjectName(QStringLiteral("LbSkinName"));
    Command5 = new QPushButton(QStringLiteral("Change"));
    Command5->setObjectName(QStringLiteral("Command5"));
    Command5->setToolTip(QStringLiteral("パネルデザイン変更ファイル(kvs)を読み込みます"));
    lbDeviceInfo = new QLabel(QStringLiteral("Default WAVE PCI Device"));
    lbDeviceInfo->setObjectName(QStringLiteral("lbDeviceInfo"));
    btMixerInfo = new QPushButton(QStringLiteral("info"));
    btMixerInfo->setObjectName(QStringLiteral("btMixerInfo"));
    btMixerInfo->setToolTip(QStringLiteral("デバイスの詳細を開く"));
    btMixerInfo->setEnabled(false);
    Command4 = okButton("Command4");

    auto* v = new QVBoxLayout(Frame4);
    for (QCheckBox* c : {ChFrameLoad, ChQuickSeek, ChTagOutput, ChSoftVol, ChOFileName}) v->addWidget(c);
    v->addWidget(new QLabel(QStringLiteral("オシロ/スペアナ出力FFT関数の設定")));
    v->addLayout(fft);
    v->addWidget(new QLabel(QStringLiteral("メインパネルデザイン：")));
    auto* skin = new QHBoxLayout;
    skin->addWidget(LbSkinName, 1);
    skin->addWidget(Command5);
    v->addLayout(skin);
    v->addWidget(new QLabel(QStringLiteral("出力WAVEオーディオデバイス")));
    auto* device = new QHBoxLayout;
    device->addWidget(lbDeviceInfo, 1);
    device->addWidget(btMixerInfo);
    v->addLayout(device);
    v->addStretch(1);
    auto* ok = new QHBoxLayout;
    ok->addStretch(1);
    ok->addWidget(Command4);
    v->addLayout(ok);
    return Frame4;
}

// Also builds the status group. Its five labels are written by the OK handlers of every page, so
// this must run before any of them can be clicked.
QWidget* Form6::buildPage4() {
    Frame6 = new QGroupBox(QStringLiteral("基本設定3"));
    Frame6->setObjectName(QStringLiteral("Frame6"));
    ChkFileVol = check("ChkFileVol", QStringLiteral("ファイルごとに音量を設定する"),
                       QStringLiteral("ファイルごとに音量を記憶します"));
    ChkLRVol = check("ChkLRVol", QStringLiteral("音量ボリュームを左右統一にする"),
                     QStringLiteral("左右共通の音量バーを一本にします"));
    ChkPrgTagipt = check("ChkPrgTagipt", QStringLiteral("プログラム再生中にタグ編集時は停止する"),
                         QStringLiteral("タグ編集中は次の曲に進まず停止します"));
    ChkPrgTagipt->setChecked(true);
    ChkStartUp = check("ChkStartUp", QStringLiteral("スタートアップ画面を表示しない"),
                       QStringLiteral("起動時のスタートアップ画面を表示しません"));
    OpTimeNormal = new QRadioButton(QStringLiteral("標準（分：秒）"));
    OpTimeNormal->setObjectName(QStringLiteral("OpTimeNormal"));
    // No time-display radio is checked here. If TxtsfFlag is not "0", "1" or "2", none gets
    // checked, and Command7_Click then leaves TimeFlag alone.
    OpTimeFlame = new QRadioButton(QStringLiteral("フレーム数"));
    OpTimeFlame->setObjectName(QStringLiteral("OpTimeFlame"));
    OpTimeSample = new QRadioButton(QStringLiteral("サンプル数"));
    OpTimeSample->setObjectName(QStringLiteral("OpTimeSample"));
    Command7 = okButton("Command7");

    auto* v = new QVBoxLayout(Frame6);
    for (QCheckBox* c : {ChkFileVol, ChkLRVol, ChkPrgTagipt, ChkStartUp}) v->addWidget(c);
    auto* timeHead = new QHBoxLayout;
    timeHead->addWidget(new QLabel(QStringLiteral("再生タイマー表示方法：")));
    auto* reload = new QLabel(QStringLiteral("再読込が必要"));
    reload->setStyleSheet(QStringLiteral("color: red;"));
    timeHead->addWidget(reload);
    timeHead->addStretch(1);
    v->addLayout(timeHead);
    auto* times = new QHBoxLayout;
    times->addWidget(OpTimeNormal);
    times->addWidget(OpTimeFlame);
    times->addWidget(OpTimeSample);
    v->addLayout(times);
    auto* ok = new QHBoxLayout;
    ok->addStretch(1);
    ok->addWidget(Command7);
    v->addLayout(ok);

    auto* status = new QGroupBox(QStringLiteral("各オプションの反映状況："));
    auto* sv = new QVBoxLayout(status);
    // Pointers to the label members let one loop create and store each label. Index i matches the
    // kNotChanged/kChanged entry each handler uses: 0 by Command1, 1 by Command3, 2 by Command4, 3
    // by Command7, 4 by Command6.
    QLabel** lines[5] = {&LbSound, &Lb1, &Lb2, &Lb3, &LbLyrics};
    const char* names[5] = {"LbSound", "Lb1", "Lb2", "Lb3", "LbLyrics"};
    for (int i = 0; i < 5; ++i) {
        *lines[i] = new QLabel(kNotChanged[i]);
        (*lines[i])->setObjectName(QLatin1String(names[i]));
        // Wide enough for the longer of its two texts, so neither is cut.
        const QFontMetrics fm((*lines[i])->font());
        (*lines[i])->setMinimumWidth(qMax(fm.horizontalAdvance(kNotChanged[i]), fm.horizontalAdvance(kChanged[i])));
        sv->addWidget(*lines[i]);
    }
    // A plain container stacks Frame6 above the status group with zero margins, so it lines up
    // with the other pages.
    auto* pageWidget = new QWidget;
    auto* pv = new QVBoxLayout(pageWidget);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->addWidget(Frame6);
    pv->addWidget(status);
    pv->addStretch(1);
    return pageWidget;
}

void Form6::connectPlayerPages() {
    connect(scTimeView, &QScrollBar::valueChanged, this, [this](int v) { TxtView->setText(QString::number(v)); });
    connect(ChPowOff, &QCheckBox::clicked, this, &Form6::ChPowOff_Click);
    connect(ChTaskState, &QCheckBox::clicked, this, &Form6::ChTaskState_Click);
    connect(PulSleep, &QPushButton::clicked, this, [this] { btSleepPul->popup(QCursor::pos()); });
    // idClicked fires only on user clicks; fftChoice otherwise changes only in loadPlayerPages,
    // and Command4_Click sends it.
    connect(OpWaveFFT, &QButtonGroup::idClicked, this, [this](int id) { fftChoice = id; });
    connect(Command5, &QPushButton::clicked, this, [this] {
        if (m_hooks.changeSkin) m_hooks.changeSkin();
        // The label is refreshed only when the name hook exists, after the change hook has had its
        // chance to switch skins.
        if (m_hooks.skinName) LbSkinName->setText(m_hooks.skinName());
    });
    connect(Command3, &QPushButton::clicked, this, &Form6::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form6::Command4_Click);
    connect(Command7, &QPushButton::clicked, this, &Form6::Command7_Click);
}

// The no-shutdown box, the preset button and the three time boxes always share one enabled state.
void Form6::setTimeBoxesEnabled(bool on) {
    ChNoSDown->setEnabled(on);
    PulSleep->setEnabled(on);
    // A disabled box takes the button face, an enabled one is white.
    for (QLineEdit* box : {TxtTimeHH, TxtTimeNN, TxtTimeSS}) box->setEnabled(on);
}

// Copies the stored state into pages 2 to 4. The setChecked calls emit no clicked signal, so the
// enable rules are applied here by hand.
void Form6::loadPlayerPages() {
    const config::Settings& s = m_core.settings;
    const config::PanelState& st = s.st;
    // Page 2.
    ChSave->setChecked(isOne(st.TxtStartUp));
    ChTaskState->setChecked(isOne(st.TxtTaskState));
    // Tray state wins: when ChTaskState is checked, ChTask loads unchecked and disabled even if
    // TxtTask is "1". ChTaskState_Click keeps the same rule.
    ChTask->setChecked(isOne(st.TxtTask) && !ChTaskState->isChecked());
    ChTask->setEnabled(!ChTaskState->isChecked());
    ChFront->setChecked(isOne(st.LbFront));
    ChAutoTag->setChecked(isOne(st.TxtAutoTag));
    ChShoutCut->setChecked(isOne(st.TxtShoutCut));
    ChPgmError->setChecked(isOne(st.TxtPgmError));
    ChTagV2->setChecked(isOne(st.TxtID3TAG2));
    ChFileTag->setChecked(isOne(st.TxtFileTAG));
    ChView->setChecked(isOne(st.TxtViewMode));
    // The live value from the hook is preferred; without the hook the stored ViewFlame key is
    // used.
    int interval = m_hooks.viewInterval ? m_hooks.viewInterval() : s.number(Key::ViewFlame);
    // Values of 8 or less fall back to 20, the same value the Default label restores.
    if (interval <= 8) interval = 20;
    scTimeView->setValue(interval);
    // Set explicitly because valueChanged fires only on a change: if the bar already held the
    // loaded value, TxtView would not be updated otherwise.
    TxtView->setText(QString::number(scTimeView->value()));
    ChPowOff->setChecked(isOne(st.lbPowOff));
    setTimeBoxesEnabled(ChPowOff->isChecked());
    // No-shutdown can load as checked only while power-off is on.
    ChNoSDown->setChecked(ChPowOff->isChecked() && isOne(st.lbSDown));
    // Empty text or "0" shows as "00"; any other text is shown as stored, so "7" stays "7".
    const auto timeText = [&s](Key key) {
        const QString t = s.text(key);
        return t.isEmpty() || t == QLatin1String("0") ? QStringLiteral("00") : t;
    };
    TxtTimeHH->setText(timeText(Key::OffTHH));
    TxtTimeNN->setText(timeText(Key::OffTNN));
    TxtTimeSS->setText(timeText(Key::OffTSS));
    // Page 3.
    ChFrameLoad->setChecked(isOne(st.TxtAllFrame));
    ChQuickSeek->setChecked(isOne(st.TxtQuickSeek));
    ChTagOutput->setChecked(isOne(st.TxtTagOutPut));
    ChSoftVol->setChecked(isOne(st.TxtSoftVol));
    ChOFileName->setChecked(isOne(st.TxtOFileName));
    // TxtFFT falls back to 1 when it does not parse. A number with no matching button, such as 7
    // or -1, makes button() return null, so the radio and fftChoice keep their earlier state.
    const int fft = config::parseWholeNumber(st.TxtFFT).value_or(1);
    if (QAbstractButton* b = OpWaveFFT->button(fft)) {
        b->setChecked(true);
        fftChoice = fft;
    }
    // The name is asked for only when a skin is stored; otherwise the built-in caption stays.
    if (!st.TxtSkin.isEmpty() && m_hooks.skinName) LbSkinName->setText(m_hooks.skinName());
    // Page 4.
    ChkFileVol->setChecked(isOne(st.TxtFileVol));
    ChkLRVol->setChecked(isOne(st.TxtLRVol));
    ChkPrgTagipt->setChecked(isOne(st.TxtPrgtagipt));
    ChkStartUp->setChecked(isOne(st.TxtStUpTime));
    if (st.TxtsfFlag == QLatin1String("0"))
        OpTimeNormal->setChecked(true);
    else if (st.TxtsfFlag == QLatin1String("1"))
        OpTimeFlame->setChecked(true);
    else if (st.TxtsfFlag == QLatin1String("2"))
        OpTimeSample->setChecked(true);
}

// Toggles by looking at ChNoSDown's enabled state, which setTimeBoxesEnabled keeps equal to the
// time controls' state, not by reading ChPowOff. Switching off also clears no-shutdown.
void Form6::ChPowOff_Click() {
    if (ChNoSDown->isEnabled()) {
        ChNoSDown->setChecked(false);
        setTimeBoxesEnabled(false);
    } else {
        setTimeBoxesEnabled(true);
    }
}

// The same toggle pattern: ChTask's enabled state stands for "tray state off". Switching tray
// state on unchecks and locks ChTask.
void Form6::ChTaskState_Click() {
    if (ChTask->isEnabled()) {
        ChTask->setChecked(false);
        ChTask->setEnabled(false);
    } else {
        ChTask->setEnabled(true);
    }
}

// config computes the preset time from the current clock and the index; each box gets that part as
// two-digit text.
void Form6::powerOffPreset(int index) {
    const QTime t = config::powerOffPresetTime(QTime::currentTime(), index);
    TxtTimeHH->setText(config::twoDigits(t.hour()));
    TxtTimeNN->setText(config::twoDigits(t.minute()));
    TxtTimeSS->setText(config::twoDigits(t.second()));
}

// Applies page 2. Most values go through Settings::set, but TxtStartUp, lbPowOff, lbSDown and
// lbTimer are written straight into the panel state.
void Form6::Command3_Click() {
    config::Settings& s = m_core.settings;
    config::PanelState& st = s.st;
    m_core.player.flags.TrayRefresh = true;
    s.set(Key::ViewMode, flag(ChView->isChecked()));
    if (m_hooks.setViewOff) m_hooks.setViewOff(ChView->isChecked());
    Lb1->setText(kChanged[1]);
    s.set(Key::TState, flag(ChTaskState->isChecked()));
    // The tray icon is shown only when tray state is off, the reverse of the box.
    if (m_hooks.setTrayIcon) m_hooks.setTrayIcon(!ChTaskState->isChecked());
    if (ChTaskState->isChecked() && m_hooks.setOpenMainPanelEnabled) m_hooks.setOpenMainPanelEnabled(true);
    s.set(Key::Task, flag(ChTask->isChecked()));
    if (m_hooks.applyTrayMode) m_hooks.applyTrayMode();
    if (m_hooks.setOpenMainPanelEnabled) m_hooks.setOpenMainPanelEnabled(true);
    s.set(Key::AutoTag, flag(ChAutoTag->isChecked()));
    s.set(Key::ShoutCut, flag(ChShoutCut->isChecked()));
    s.set(Key::PgmErrorCut, flag(ChPgmError->isChecked()));
    s.set(Key::TAG2AutoCut, flag(ChTagV2->isChecked()));
    s.set(Key::FileTAG, flag(ChFileTag->isChecked()));
    // The interval is stored as a number and also pushed to the running view through its hook.
    s.setNumber(Key::ViewFlame, scTimeView->value());
    if (m_hooks.setViewInterval) m_hooks.setViewInterval(scTimeView->value());
    st.TxtStartUp = flag(ChSave->isChecked());
    if (m_hooks.setAlwaysOnTop) m_hooks.setAlwaysOnTop(ChFront->isChecked());
    s.set(Key::MainPanel, flag(ChFront->isChecked()));
    st.lbPowOff = flag(ChPowOff->isChecked());
    // The no-shutdown flag and the times are written only while power-off is on. Unchecking it
    // keeps the last stored time.
    if (ChPowOff->isChecked()) {
        st.lbSDown = flag(ChNoSDown->isChecked());
        // The boxes are joined as typed, e.g. "01", "30" and "00" give "01:30:00"; nothing checks
        // the range.
        st.lbTimer = TxtTimeHH->text() + QLatin1Char(':') + TxtTimeNN->text() + QLatin1Char(':') + TxtTimeSS->text();
        // The power-off time is written at once, not only at the end.
        const std::pair<Key, QLineEdit*> boxes[] = {
            {Key::OffTHH, TxtTimeHH}, {Key::OffTNN, TxtTimeNN}, {Key::OffTSS, TxtTimeSS}};
        for (const auto& [key, box] : boxes) {
            s.set(key, box->text());
            // The ini section and entry name come from the key's row in config's key table, the
            // same key just set in Settings.
            config::PutIni(QLatin1String(config::keyRow(key).section), QLatin1String(config::keyRow(key).name),
                           box->text());
        }
    }
    // Called last, after every power-off value is stored.
    if (m_hooks.showCountdown) m_hooks.showCountdown(ChPowOff->isChecked());
}

void Form6::Command4_Click() {
    config::Settings& s = m_core.settings;
    m_core.player.setAllFrames(ChFrameLoad->isChecked());
    m_core.player.setQuickSeek(ChQuickSeek->isChecked());
    s.set(Key::SendName, flag(ChOFileName->isChecked()));
    // setSoftVolume is called only when the box differs from the current mode, so an unchanged box
    // leaves the sound state untouched.
    if (ChSoftVol->isChecked() != m_core.sound.softVolume()) m_core.sound.setSoftVolume(ChSoftVol->isChecked());
    s.set(Key::PanelRock, flag(ChTagOutput->isChecked()));
    m_core.player.setFftWindow(fftChoice);
    m_core.effect.VESend();
    Lb2->setText(kChanged[2]);
}

// Applies page 4. Common volume goes straight to the sound state, and TimeFlag is written only
// when one of the three time radios is checked.
void Form6::Command7_Click() {
    config::Settings& s = m_core.settings;
    s.set(Key::FileVolume, flag(ChkFileVol->isChecked()));
    m_core.sound.setCommonVolume(ChkLRVol->isChecked());
    s.set(Key::ProgramTagEdit, flag(ChkPrgTagipt->isChecked()));
    s.set(Key::Op, flag(ChkStartUp->isChecked()));
    if (OpTimeNormal->isChecked())
        s.set(Key::TimeFlag, QStringLiteral("0"));
    else if (OpTimeFlame->isChecked())
        s.set(Key::TimeFlag, QStringLiteral("1"));
    else if (OpTimeSample->isChecked())
        s.set(Key::TimeFlag, QStringLiteral("2"));
    Lb3->setText(kChanged[3]);
}

}  // namespace kova::settings
