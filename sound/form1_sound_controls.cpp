// Fade-in, fade-out, fade out now, pitch, the three speed steps and
// one-track repeat on the main panel. Each control sends its setting to the
// engine at once; the check boxes are the state and the tray menu's check
// marks (menus) mirror them. The speed is never stored: every start is x1.
#include <QCheckBox>

#include "panels/click_filter.h"
#include "panels/form1.h"
#include "panels/widgets/image_button.h"
#include "panels/widgets/volume_bar.h"

namespace kova::panels {

void Form1::connectSoundControls() {
    connect(chkFadeIn, &QCheckBox::clicked, this, &Form1::chkFadeIn_Click);
    connect(chkFadeOut, &QCheckBox::clicked, this, &Form1::chkFadeOut_Click);
    connect(chrepeat, &QCheckBox::clicked, this, &Form1::chrepeat_Click);
    connect(cmdFadeOutNow, &ImageButton::clicked, this, &Form1::cmdFadeOutNow_Click);
    // valueChanged covers both the drag (every position while the thumb
    // moves) and the release, a click on the track or a change by code.
    connect(hscPitch, &QScrollBar::valueChanged, this, &Form1::hscPitch_Change);
    new ClickFilter(txtPitch, [this] { txtPitch_Click(); });
    connect(cmdNomal, &ImageButton::clicked, this, [this] { setSpeedStep(1); });
    connect(cmdx2, &ImageButton::clicked, this, [this] { setSpeedStep(2); });
    connect(cmdx3, &ImageButton::clicked, this, [this] { setSpeedStep(3); });

    // "Pitch      %" relies on its blanks to leave room for txtPitch, which
    // sits on top of it; space the letters out so that "%" follows the
    // widest pitch ("300") whatever the font measures.
    QFont f = Label5->font();
    const QString before = QStringLiteral("Pitch      ");
    const int percentAt = Label5->x() + QFontMetrics(f).horizontalAdvance(before);
    const int wanted = txtPitch->x() + QFontMetrics(txtPitch->font()).horizontalAdvance(QStringLiteral("300")) + 1;
    if (wanted > percentAt) {
        f.setLetterSpacing(QFont::AbsoluteSpacing, qreal(wanted - percentAt) / before.size());
        Label5->setFont(f);
    }
}

void Form1::FadeInOn() {
    chkFadeIn->setChecked(true);
    menus.mnFadeIn = true;
    vbmp3_setFadeIn(1);
}

void Form1::FadeInOff() {
    chkFadeIn->setChecked(false);
    menus.mnFadeIn = false;
    vbmp3_setFadeIn(0);
}

void Form1::FadeOutOn() {
    chkFadeOut->setChecked(true);
    menus.mnFadeOut = true;
    vbmp3_setFadeOut(1);
}

void Form1::FadeOutOff() {
    chkFadeOut->setChecked(false);
    menus.mnFadeOut = false;
    vbmp3_setFadeOut(0);
}

// Repeat is applied by the transport clock at the end of a track; the engine
// is not told.
void Form1::RepeatOn() {
    chrepeat->setChecked(true);
    menus.mnRepeat = true;
}

void Form1::RepeatOff() {
    chrepeat->setChecked(false);
    menus.mnRepeat = false;
}

void Form1::chkFadeIn_Click() {
    menus.mnFadeIn = chkFadeIn->isChecked();
    vbmp3_setFadeIn(chkFadeIn->isChecked() ? 1 : 0);
}

void Form1::chkFadeOut_Click() {
    menus.mnFadeOut = chkFadeOut->isChecked();
    vbmp3_setFadeOut(chkFadeOut->isChecked() ? 1 : 0);
}

void Form1::chrepeat_Click() {
    menus.mnRepeat = chrepeat->isChecked();
}

void Form1::cmdFadeOutNow_Click() {
    vbmp3_fadeOut();
}

void Form1::hscPitch_Change() {
    vbmp3_setPitch(hscPitch->value());
    // The engine may limit the pitch: show what is in force.
    txtPitch->setText(QString::number(vbmp3_getPitch()));
    // The effect program hears of pitch changes once its link exists.
}

// Only a change of the bar reaches the engine: at 100 nothing is sent.
void Form1::txtPitch_Click() {
    hscPitch->setValue(100);
}

void Form1::setSpeedStep(int step) {
    // The second argument selects the engine's time-stretch mode; it is
    // always 5.
    vbmp3_setStepPitch(step, 5);
    lbspd->setText(QStringLiteral("x%1").arg(step));
    // The effect program hears of speed changes once its link exists.
}

}  // namespace kova::panels
