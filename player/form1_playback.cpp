// What the main panel shows of the player: state, position, the stream's
// values and the error display; and the panel's own settings (place, height,
// settings row).
#include <QApplication>
#include <QFileInfo>
#include <QListView>

#include "panels/form1.h"
#include "panels/title_area.h"
#include "panels/widgets/image_button.h"
#include "panels/widgets/volume_bar.h"
#include "panels/win_move.h"
#include "player/display_format.h"
#include "player/player.h"

namespace kova::panels {

using config::Key;

namespace {

// Numbers may not be cut: a text wider than its label (sample counts in the
// sample-count time mode) is set in a smaller size of the label's font.
void setFitted(QLabel* label, const QString& text) {
    if (!label->property("baseFont").isValid()) label->setProperty("baseFont", label->font());
    QFont f = label->property("baseFont").value<QFont>();
    const int room = label->width() - 2;
    while (QFontMetrics(f).horizontalAdvance(text) > room && f.pointSizeF() > 5) f.setPointSizeF(f.pointSizeF() - 0.5);
    if (f != label->font()) label->setFont(f);
    label->setText(text);
}

}  // namespace

void Form1::connectPlayer() {
    player::Player& p = m_core.player;
    connect(&p, &player::Player::stateChanged, this, &Form1::showState);
    connect(&p, &player::Player::positionChanged, this, &Form1::showPosition);
    connect(&p, &player::Player::streamOpened, this, &Form1::showStream);
    connect(&p, &player::Player::openFailed, this, &Form1::errorDisplay);
    connect(&p, &player::Player::playStarted, this, &Form1::resetView);
    connect(&p, &player::Player::fileReleased, this, [this] {
        for (QLabel* l : {lbArtistName, lbTrackName, lbSamplingRate, lbTotalSec, lbPlaytime, lbBitRate, lbChannels})
            l->clear();
        lbTrackName->setToolTip(QString());
    });
    connect(&p, &player::Player::captionChanged, this, [this](const QString& caption) {
        setWindowTitle(caption);
        btTitle->setToolTip(caption);
    });
}

void Form1::showState(int state) {
    if (state == 1) {
        lbState->setText(QStringLiteral("PLAY"));
        scSeek->setEnabled(true);
    } else if (state != 0) {
        lbState->setText(QStringLiteral("PAUSE"));
    } else {
        lbState->setText(QStringLiteral("STOP"));
        scSeek->setEnabled(false);
        if (!TimeView.isActive() && m_settings.st.TxtViewMode != QLatin1String("1")) TimeView.start();
    }
}

void Form1::showPosition(int sec) {
    const player::Player& p = m_core.player;
    if (p.state() == 1) lbBitRate->setText(p.bitRateText());
    if (!lbTotalSec->text().isEmpty()) setFitted(lbPlaytime, p.playtimeText());
    // While the user holds the thumb the poll leaves it alone: moving it
    // would seek back to the position polled.
    if (!scSeek->isSliderDown()) {
        m_seekFromPoll = true;
        scSeek->setValue(sec);
        m_seekFromPoll = false;
    }
}

void Form1::showStream() {
    const player::StreamTexts t = m_core.player.streamTexts();
    lbBitRate->setText(t.bitRate);
    lbChannels->setText(t.channels);
    lbSamplingRate->setText(t.samplingRate);
    setFitted(lbTotalSec, t.total);
    lbArtistName->clear();
    // A long name is cut at its end, not at both: the whole name is its tip.
    lbTrackName->setText(lbTrackName->fontMetrics().elidedText(t.title, Qt::ElideRight, lbTrackName->width() - 4));
    lbTrackName->setToolTip(t.title);
    m_seekFromPoll = true;
    scSeek->setMaximum(t.totalSec);
    scSeek->setPageStep(player::seekLargeStep(t.totalSec));
    m_seekFromPoll = false;
}

void Form1::showTrackNames(const QString& artist, const QString& track) {
    lbArtistName->setText(artist);
    lbTrackName->setText(lbTrackName->fontMetrics().elidedText(track, Qt::ElideRight, lbTrackName->width() - 4));
    lbTrackName->setToolTip(track);
}

void Form1::errorDisplay(const QString& reason) {
    lbArtistName->clear();
    lbTrackName->setText(QStringLiteral("ERROR"));
    // Why, for whoever points at it.
    lbTrackName->setToolTip(reason);
    for (QLabel* l : {lbSamplingRate, lbTotalSec, lbPlaytime, lbBitRate, lbChannels}) l->clear();
}

void Form1::onSeekChange(int value) {
    if (m_seekFromPoll) return;
    const int step = scSeek->pageStep();
    const int at = m_core.player.positionSec();
    if (step > 1 && (value < at || value >= at + step)) m_core.player.seekTo(value);
}

void Form1::applySettings() {
    const config::Settings& s = m_settings;
    btTitle->show();
    MP3List->setFixedHeight(tw(1850));
    Mp3Folder->setFixedHeight(tw(1850));
    for (ImageButton* b : {btup, btdown, btNext, btRet, btPgmOpC}) b->move(b->x(), tw(1950));
    // The settings row opens when the stored height says so.
    if (s.number(Key::SetWin) == kTallHeightTwips) btset_Click();
    showVolume();
    applySpectrumSetting();
    if (s.st.TxtViewMode == QLatin1String("1")) setViewOff(true);
    TimeView.setInterval(s.number(Key::ViewFlame));
}

void Form1::storeGeometry() {
    const QRectF g = geometryTwips(this);
    m_settings.setSingle(Key::Top, g.top());
    m_settings.setSingle(Key::Left, g.left());
    m_settings.setNumber(Key::SetWin, height() == tw(kTallHeightTwips) ? kTallHeightTwips : kHeightTwips);
}

void Form1::toggleTimeDisplay() {
    // The clock and the power-off countdown share one place.
    const bool clockShown = !jikan->isHidden();
    jikan->setVisible(!clockShown);
    TimJikan->setVisible(clockShown);
}

void Form1::btset_Click() {
    const WorkArea w = GetWorkArea(this);
    config::PlayerFlags& flags = m_core.player.flags;
    if (height() == tw(kHeightTwips)) {
        // Open the row.
        flags.PanelShifted = false;
        setFixedHeight(tw(kTallHeightTwips));
        MP3List->setFixedHeight(tw(2580));
        Mp3Folder->setFixedHeight(tw(2580));
        for (ImageButton* b : {btup, btdown, btNext, btRet, btPgmOpC}) b->move(b->x(), tw(2800));
        Line4->hide();
        const QRectF g = geometryTwips(this);
        const double workBottom = w.bottom * kTwipsPerPixel;
        const double workTop = w.top * kTwipsPerPixel;
        if (isVisible() && g.top() + g.height() > workBottom) {
            flags.SavedTop = qRound(g.top());
            moveTwips(this, QPointF(g.left(), std::max(workTop, workBottom - g.height())));
            flags.PanelShifted = true;
        }
    } else {
        // Close the row.
        setFixedHeight(tw(kHeightTwips));
        MP3List->setFixedHeight(tw(1850));
        Mp3Folder->setFixedHeight(tw(1850));
        for (ImageButton* b : {btup, btdown, btNext, btRet, btPgmOpC}) b->move(b->x(), tw(1950));
        Line4->show();
        if (flags.PanelShifted) {
            moveTwips(this, QPointF(geometryTwips(this).left(), flags.SavedTop));
            flags.PanelShifted = false;
        }
    }
    m_settings.setNumber(Key::SetWin, height() == tw(kTallHeightTwips) ? kTallHeightTwips : kHeightTwips);
    // A docked lyrics window whose top sat on the old bottom edge moves to the
    // new one (or above the panel near the screen's bottom) once that window
    // exists.
}

}  // namespace kova::panels
