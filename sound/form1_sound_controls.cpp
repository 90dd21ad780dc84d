// The main panel's sound controls: volume bars, mute, fades, fade out now,
// pitch, speed and repeat. They show the sound state and forward the user's
// changes to it or to the actions; the check boxes show the actions' check
// marks.
#include <QCheckBox>

#include "panels/action_registry.h"
#include "panels/click_filter.h"
#include "panels/form1.h"
#include "panels/widgets/image_button.h"
#include "panels/widgets/volume_bar.h"
#include "sound/sound_state.h"

namespace kova::panels {

void Form1::connectSoundControls() {
    sound::SoundState& s = m_core.sound;
    ActionRegistry& actions = m_core.actions;
    connect(scLVol, &QScrollBar::valueChanged, this, [this, &s] {
        if (!m_volumeGuard) s.setBars(scLVol->value(), scRVol->value());
    });
    connect(scRVol, &QScrollBar::valueChanged, this, [this, &s] {
        if (!m_volumeGuard) s.setBars(scLVol->value(), scRVol->value());
    });
    connect(MainVol, &QScrollBar::valueChanged, this, [this, &s] {
        if (!m_volumeGuard) s.setMainBar(MainVol->value());
    });
    connect(&s, &sound::SoundState::volumeChanged, this, &Form1::showVolume);
    connect(&s, &sound::SoundState::commonVolumeChanged, this, &Form1::showVolume);
    connect(&s, &sound::SoundState::volumeKindChanged, this, &Form1::showVolume);

    // A check box is clicked by the user: its action takes the new mark.
    const std::pair<QCheckBox*, ActionId> boxes[] = {
        {chrepeat, ActionId::Repeat}, {chkFadeIn, ActionId::FadeIn}, {chkFadeOut, ActionId::FadeOut}};
    for (const auto& [box, id] : boxes) {
        connect(box, &QCheckBox::clicked, this, [&actions, id] { actions.trigger(id); });
        connect(actions.action(id), &QAction::toggled, box, &QCheckBox::setChecked);
        box->setChecked(actions.isChecked(id));
    }

    // valueChanged covers both the drag (every position while the thumb
    // moves) and the release, a click on the track or a change by code.
    connect(hscPitch, &QScrollBar::valueChanged, &s, &sound::SoundState::setPitch);
    connect(&s, &sound::SoundState::pitchChanged, this, [this, &s](int percent) {
        hscPitch->setValue(percent);
        // The engine may limit the pitch: show what is in force.
        txtPitch->setText(QString::number(s.pitchInForce()));
    });
    new ClickFilter(txtPitch, [&actions] { actions.trigger(ActionId::PitchReset); });
    connect(&s, &sound::SoundState::speedChanged, this,
            [this](int step) { lbspd->setText(QStringLiteral("x%1").arg(step)); });

    // "Pitch" and "%" stand on either side of txtPitch, which sits on top of
    // the label: the label's text is laid out around the widest value
    // ("300") whatever the font measures.
    const QFontMetrics fm(Label5->font());
    const int valueWidth = QFontMetrics(txtPitch->font()).horizontalAdvance(QStringLiteral("300")) + 2;
    const int pitchWidth = fm.horizontalAdvance(QStringLiteral("Pitch "));
    txtPitch->move(Label5->x() + pitchWidth, txtPitch->y());
    txtPitch->setFixedWidth(valueWidth);
    Label5->setText(QStringLiteral("Pitch"));
    auto* percent = new QLabel(QStringLiteral("%"), this);
    percent->setObjectName(QStringLiteral("Label5Percent"));  // a skin colours it with Label5
    percent->setFont(Label5->font());
    percent->setPalette(Label5->palette());
    percent->setAttribute(Qt::WA_TranslucentBackground);
    percent->setToolTip(Label5->toolTip());
    percent->setGeometry(txtPitch->x() + valueWidth, Label5->y(), fm.horizontalAdvance(QStringLiteral("%")) + 2,
                         Label5->height());
    // The speed label's digit must show whole: x1, x2 and x3 look alike
    // when clipped.
    QFont sf = lbspd->font();
    while (sf.pointSizeF() > 5 && QFontMetrics(sf).horizontalAdvance(QStringLiteral("x3")) > lbspd->width() - 4)
        sf.setPointSizeF(sf.pointSizeF() - 0.5);
    lbspd->setFont(sf);
}

void Form1::showVolume() {
    const sound::SoundState& s = m_core.sound;
    m_volumeGuard = true;
    scLVol->setValue(s.leftBar());
    scRVol->setValue(s.rightBar());
    MainVol->setValue(s.commonVolume() ? s.mainBar() : s.leftBar());
    m_volumeGuard = false;
    MainVol->setVisible(s.commonVolume());
    scLVol->setVisible(!s.commonVolume());
    scRVol->setVisible(!s.commonVolume());
    for (VolumeBar* bar : {scLVol, scRVol, MainVol}) bar->setEnabled(s.volumeAdjustable());
}

}  // namespace kova::panels
