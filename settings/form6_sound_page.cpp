// Page 1 of the settings window: the sound quality frame with the engine's
// two option records, the effect link's check box, and the extension frame
// (external application and encoder program).
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <variant>

#include "config/external_app.h"
#include "config/option_text.h"
#include "config/settings.h"
#include "effect/ve_link.h"
#include "player/player.h"
#include "settings/form6.h"
#include "settings/program_box.h"

namespace kova::settings {

namespace {

// Free text of up to 12 characters with no validator; the values are checked only when
// Command1_Click builds the option records.
QLineEdit* numberBox(const char* name, const QString& text, const QString& tip) {
    auto* box = new QLineEdit(text);
    box->setObjectName(QLatin1String(name));
    box->setToolTip(tip);
    box->setMaxLength(12);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    return box;
}

// Builds a parentless push button with an object name and tooltip.
QPushButton* button(const char* name, const QString& caption, const QString& tip) {
    auto* b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    return b;
}

}  // namespace

// Builds the sound frame and the extension frame into one page. The members created here are read
// by connectSoundPage, loadSoundPage and the click handlers, so this must run first.
QWidget* Form6::buildSoundPage() {
    Frame1 = new QGroupBox(QStringLiteral("音質設定"));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    btWav = button("btWav", QStringLiteral("ボリューム"), QStringLiteral("システムのボリュームコントロールの設定"));
    btMulti = button("btMulti", QStringLiteral("ﾏﾙﾁﾒﾃﾞｨｱ設定"), QStringLiteral("マルチメディア(デバイス等)の設定"));
    // The channel has no box of its own; it is kept as text in txtChan, which the two radio
    // buttons set.
    txtSam = numberBox("txtSam", QStringLiteral("0"), QStringLiteral("0=44.1kHz 1=22.05kHz 2=11.025kHz"));
    txtFre = numberBox("txtFre", QStringLiteral("24000"), QStringLiteral("出力レートを下げると、動作が軽くなります"));
    Option1 = new QRadioButton(QStringLiteral("STEREO/MONO"));
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setChecked(true);
    Option2 = new QRadioButton(QStringLiteral("MONO統一"));
    Option2->setObjectName(QStringLiteral("Option2"));
    txtInFlame = numberBox("txtInFlame", QStringLiteral("30"),
                           QStringLiteral("この値を下げることで、メモリの消費量を少なくできます"));
    txtOutFlame = numberBox("txtOutFlame", QStringLiteral("20"),
                            QStringLiteral("入力フレーム値よりも小さい値に設定してください"));
    txtInSleep = numberBox("txtInSleep", QStringLiteral("5"), QStringLiteral("入力Sleep値を設定します"));
    txtOutSleep = numberBox("txtOutSleep", QStringLiteral("0"), QStringLiteral("出力Sleep値を設定します"));
    btFlLow = button("btFlLow", QStringLiteral("Low-Level"), QStringLiteral("負荷を軽い設定にします"));
    btFlNormal = button("btFlNormal", QStringLiteral("Normal"), QStringLiteral("デフォルトの負荷設定にします"));
    btFlHi = button("btFlHi", QStringLiteral("Hi-Level"), QStringLiteral("負荷は大きいですが、音質は最高です"));
    Command1 = button("Command1", QStringLiteral("OK"), QStringLiteral("設定の反映"));
    btNormal = button("btNormal", QStringLiteral("default"), QStringLiteral("全てをデフォルトの設定に戻します"));
    ChkVE = new QCheckBox(QStringLiteral("VEを使用する(要KOVA VE)"));
    ChkVE->setObjectName(QStringLiteral("ChkVE"));
    ChkVE->setToolTip(QStringLiteral("KOVA VEシステムを有効にします"));

    auto* grid = new QGridLayout;
    // The labels are created without a parent; the layout they are added to reparents them.
    auto label = [](const QString& text) { return new QLabel(text); };
    grid->addWidget(label(QStringLiteral("ｻﾝﾌﾟﾘﾝｸﾞ")), 0, 0);
    grid->addWidget(txtSam, 0, 1);
    grid->addWidget(label(QStringLiteral("出力ﾚｰﾄ")), 0, 2);
    grid->addWidget(txtFre, 0, 3);
    grid->addWidget(label(QStringLiteral("入力ﾌﾚｰﾑ")), 1, 0);
    grid->addWidget(txtInFlame, 1, 1);
    grid->addWidget(label(QStringLiteral("出力ﾌﾚｰﾑ")), 1, 2);
    grid->addWidget(txtOutFlame, 1, 3);
    grid->addWidget(label(QStringLiteral("入力Sleep")), 2, 0);
    grid->addWidget(txtInSleep, 2, 1);
    grid->addWidget(label(QStringLiteral("出力Sleep")), 2, 2);
    grid->addWidget(txtOutSleep, 2, 3);

    auto* system = new QHBoxLayout;
    system->addWidget(btWav);
    system->addWidget(btMulti);
    auto* channels = new QHBoxLayout;
    channels->addWidget(Option1);
    channels->addWidget(Option2);
    auto* presets = new QHBoxLayout;
    presets->addWidget(btFlLow);
    presets->addWidget(btFlNormal);
    presets->addWidget(btFlHi);
    auto* ok = new QHBoxLayout;
    auto* playingNote = new QLabel(QStringLiteral("プレイ中に設定反映は不可能"));
    playingNote->setStyleSheet(QStringLiteral("color: red;"));
    ok->addWidget(playingNote, 1);
    ok->addWidget(btNormal);
    ok->addWidget(Command1);

    auto* f1 = new QVBoxLayout(Frame1);
    f1->addLayout(system);
    f1->addLayout(grid);
    f1->addLayout(channels);
    f1->addLayout(presets);
    f1->addWidget(ChkVE);
    f1->addLayout(ok);

    Frame3 = new QGroupBox(QStringLiteral("拡張機能の設定"));
    Frame3->setObjectName(QStringLiteral("Frame3"));
    LstApSel = new ProgramBox;
    LstApSel->setObjectName(QStringLiteral("LstApSel"));
    LstApSel->setToolTip(QStringLiteral("外部アプリケーションのパスを入力します(オプションも入力)"));
    CmdApChoose = button("CmdApChoose", QStringLiteral("..."), QStringLiteral("外部アプリケーションを選択します"));
    CmdApOpen =
        button("CmdApOpen", QStringLiteral("Open"), QStringLiteral("左に表示されているアプリケーションを起動します"));
    TxtEncPlugin = new ProgramBox;
    TxtEncPlugin->setObjectName(QStringLiteral("TxtEncPlugin"));
    TxtEncPlugin->setToolTip(QStringLiteral("エンコードに使うEXEファイル名を入力します"));
    CmdEncChoose =
        button("CmdEncChoose", QStringLiteral("..."), QStringLiteral("エンコードに使うEXEファイルを選択します"));
    CmdEncName =
        button("CmdEncName", QStringLiteral("Config"), QStringLiteral("エンコードに使うEXEファイルを設定します"));
    auto* f3 = new QGridLayout(Frame3);
    // The application box spans columns 0 and 1. Column 1's stretch lets it and the encoder box
    // take the spare width.
    f3->addWidget(LstApSel, 0, 0, 1, 2);
    f3->addWidget(CmdApChoose, 0, 2);
    f3->addWidget(CmdApOpen, 0, 3);
    f3->addWidget(label(QStringLiteral("Encode Plugin(EXE)：")), 1, 0);
    f3->addWidget(TxtEncPlugin, 1, 1);
    f3->addWidget(CmdEncChoose, 1, 2);
    f3->addWidget(CmdEncName, 1, 3);
    f3->setColumnStretch(1, 1);

    auto* pageWidget = new QWidget;
    auto* v = new QVBoxLayout(pageWidget);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(Frame1);
    v->addWidget(Frame3);
    v->addStretch(1);
    return pageWidget;
}

void Form6::connectSoundPage() {
    // clicked fires only on user clicks, so loadSoundPage and btNormal_Click set txtChan
    // themselves.
    connect(Option1, &QRadioButton::clicked, this, [this] { txtChan = QStringLiteral("0"); });
    connect(Option2, &QRadioButton::clicked, this, [this] { txtChan = QStringLiteral("1"); });
    // Presets change only the two frame boxes, always keeping the output frame below the input
    // frame: Low 5/3, Normal 30/20, Hi 50/30. Nothing is sent until Command1_Click.
    connect(btFlLow, &QPushButton::clicked, this, [this] {
        txtInFlame->setText(QStringLiteral("5"));
        txtOutFlame->setText(QStringLiteral("3"));
    });
    connect(btFlNormal, &QPushButton::clicked, this, [this] {
        txtInFlame->setText(QStringLiteral("30"));
        txtOutFlame->setText(QStringLiteral("20"));
    });
    connect(btFlHi, &QPushButton::clicked, this, [this] {
        txtInFlame->setText(QStringLiteral("50"));
        txtOutFlame->setText(QStringLiteral("30"));
    });
    connect(btNormal, &QPushButton::clicked, this, &Form6::btNormal_Click);
    connect(Command1, &QPushButton::clicked, this, &Form6::Command1_Click);
    connect(ChkVE, &QCheckBox::clicked, this, &Form6::ChkVE_Click);
    // Shared by both system buttons. A missing hook counts the same as a failed start and shows
    // the warning.
    const auto soundSettings = [this] {
        const bool started = m_hooks.openSoundSettings && m_hooks.openSoundSettings();
        if (!started)
            warn(
                QStringLiteral("サウンド設定のプログラムが見つかりません（pavucontrol、pavucontrol-qt、"
                               "gnome-control-center、systemsettings のいずれかを入れてください）"));
    };
    connect(btWav, &QPushButton::clicked, this, soundSettings);
    connect(btMulti, &QPushButton::clicked, this, soundSettings);
    connect(CmdApOpen, &QPushButton::clicked, this, &Form6::CmdApOpen_Click);
    connect(CmdEncName, &QPushButton::clicked, this, &Form6::CmdEncName_Click);
    // A missing hook does nothing. An empty path, as returned on cancel, leaves the box unchanged.
    const auto choose = [this](QLineEdit* box, const QString& caption) {
        if (!m_hooks.chooseProgram) return;
        const QString path = m_hooks.chooseProgram(caption);
        if (!path.isEmpty()) box->setText(path);
    };
    connect(CmdApChoose, &QPushButton::clicked, this,
            [this, choose] { choose(LstApSel, QStringLiteral("外部アプリケーションの選択")); });
    connect(CmdEncChoose, &QPushButton::clicked, this,
            [this, choose] { choose(TxtEncPlugin, QStringLiteral("エンコードに使うEXEファイルの選択")); });
}

// Fills the boxes from the engine's current option records, not from the settings file. Channel 0
// checks Option1 and any other value checks Option2, while txtChan keeps the number as text.
void Form6::loadSoundPage() {
    const DecodeOption d = m_core.player.decodeOption();
    const Vbmp3Option o = m_core.player.engineOption();
    txtSam->setText(QString::number(d.Sampling));
    txtChan = QString::number(d.Channel);
    txtFre->setText(QString::number(d.OutRate));
    txtInFlame->setText(QString::number(o.InFlame));
    txtOutFlame->setText(QString::number(o.OutFlame));
    txtInSleep->setText(QString::number(o.InSleep));
    txtOutSleep->setText(QString::number(o.OutSleep));
    (d.Channel == 0 ? Option1 : Option2)->setChecked(true);
    // The VE box, the application path and the encoder path come from the stored settings.
    ChkVE->setChecked(m_core.settings.st.TxtVE == QLatin1String("1"));
    LstApSel->setText(m_core.settings.text(config::Key::App1));
    TxtEncPlugin->setText(m_core.settings.text(config::Key::EncodePlugin));
}

// Only refills the boxes and the channel; nothing reaches the engine until Command1_Click.
void Form6::btNormal_Click() {
    const config::SoundBoxes b = config::defaultSoundBoxes();
    txtSam->setText(b.txtSam);
    txtFre->setText(b.txtFre);
    Option1->setChecked(true);
    txtChan = QStringLiteral("0");
    txtInFlame->setText(b.txtInFlame);
    txtOutFlame->setText(b.txtOutFlame);
    txtInSleep->setText(b.txtInSleep);
    txtOutSleep->setText(b.txtOutSleep);
}

// Refused while the effect link is on. Otherwise the boxes are turned into both records, and the
// two setters and reopen decide whether the sound status line gets marked.
void Form6::Command1_Click() {
    if (m_core.effect.on()) {
        warn(QStringLiteral("VEシステムが起動している間は設定を変更できません"));
        return;
    }
    const config::SoundBoxes boxes{
        txtSam->text(),     txtChan, txtFre->text(), txtInFlame->text(), txtOutFlame->text(), txtInSleep->text(),
        txtOutSleep->text()};
    // Both records are checked before either is sent: a value the engine
    // would refuse sends nothing.
    const auto built = config::buildOptionRecords(boxes);
    const auto* records = std::get_if<config::OptionRecords>(&built);
    if (!records) {
        warn(QStringLiteral("設定数値が使用可能範囲を超えています"));
        return;
    }
    const QString busy = QStringLiteral("再生/一時停止中には設定変更できません");
    // The || stops at the first false: if the decode setter fails, the engine setter is never
    // called.
    if (!m_core.player.setDecodeOption(records->decode) || !m_core.player.setEngineOption(records->engine)) {
        warn(busy);
        return;
    }
    if (m_hooks.showChannels)
        m_hooks.showChannels(Option2->isChecked() ? QStringLiteral("MONO") : QStringLiteral("STEREO"));
    // A failed reopen returns without a warning and leaves the status line unmarked.
    if (!m_core.player.reopen()) return;
    LbSound->setText(kChanged[0]);
}

// The box is reset to effect.on() after the switch, so a refused switch undoes the user's tick.
void Form6::ChkVE_Click() {
    const effect::VeLink::SwitchOutcome outcome = m_core.effect.ChkVE_Click(ChkVE->isChecked());
    ChkVE->setChecked(m_core.effect.on());
    // Switching on while stopped changed the engine's options: the boxes
    // show what the engine now has.
    if (outcome == effect::VeLink::SwitchOutcome::On) loadSoundPage();
}

// App1 is saved from the box before the launch, so the typed path is kept even when the start
// fails.
void Form6::CmdApOpen_Click() {
    m_core.settings.set(config::Key::App1, LstApSel->text());
    if (!config::startExternalApplication(m_core.settings)) warn(QString::fromUtf16(config::kNotRegistered));
}

// The encoder is started from the box's text only; this handler stores nothing.
void Form6::CmdEncName_Click() {
    if (!config::startEncoderProgram(TxtEncPlugin->text())) warn(QString::fromUtf16(config::kNotRegistered));
}

}  // namespace kova::settings
