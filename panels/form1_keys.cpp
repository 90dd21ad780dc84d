// The main panel's keyboard shortcuts, the settings-row button btset and the
// config button btConfig. The key table itself is panels/key_table; this file
// binds its actions to the panel.
#include <QFrame>
#include <QListWidget>

#include "panels/form1.h"
#include "panels/form8.h"
#include "panels/key_preview.h"
#include "panels/widgets/image_button.h"
#include "panels/win_move.h"

namespace kova::panels {

void Form1::setUpKeys() {
    using A = PanelAction;
    PanelActions& k = keyActions;
    k.bind(A::Play, [this] { btplay_Click(); });
    k.bind(A::Stop, [this] { btstop_Click(); });
    k.bind(A::Pause, [this] { btPause_Click(); });
    // The equalizer and the view buttons run whatever their Click does.
    k.bind(A::Equalizer, [this] { emit btgEQ->clicked(); });
    k.bind(A::NextView, [this] {
        // Tested in this order; exactly one is meant to be shown.
        for (ImageButton* b : {btMem, Wave1, Wave2}) {
            if (!b->isHidden()) {
                emit b->clicked();
                return;
            }
        }
    });
    k.bind(A::ProgramButton, [this] {
        if (!btPgm->isHidden())
            emit btPgm->clicked();
        else
            emit btUnPgm->clicked();
    });
    k.bind(A::Minimize, [this] { btMin_Click(); });
    k.bind(A::OpenFile, [this] { bteject_Click(); });
    k.bind(A::SettingsRow, [this] { btset_Click(); });
    k.bind(A::TimeDisplay, [this] {
        // The click of the visible time label swaps it with the other one.
        if (!jikan->isHidden()) {
            jikan->hide();
            TimJikan->show();
        } else if (!TimJikan->isHidden()) {
            TimJikan->hide();
            jikan->show();
        }
    });
    k.bind(A::ShadePanel, [this] { btTitle_DblClick(); });
    k.bind(A::Mute, [this] { btmute_Click(); });
    k.bind(A::ScreenPosition, [this] { btScr_Click(); });
    // Left unbound until their windows exist; each is one bind() here:
    //   AboutWindow          the version window (about)
    //   SettingsWindow       Form6, modal (btConfig, the shade's btconfigS)
    //   FileInformation      the MPEG information window (btinfo)
    //   ConversionMenu       the tray owner's conversion popup (cmdConvert)
    //   ExternalApplication  the extension page's application
    //   MainMenu             the tray owner's main popup menu (MainF10)
    connect(about, &ImageButton::clicked, this, [this] { keyActions.run(PanelAction::AboutWindow); });
    connect(btinfo, &ImageButton::clicked, this, [this] { keyActions.run(PanelAction::FileInformation); });
    connect(cmdConvert, &ImageButton::clicked, this, [this] { keyActions.run(PanelAction::ConversionMenu); });
    connect(btConfig, &ImageButton::clicked, this, &Form1::btConfig_Click);
    connect(btset, &ImageButton::clicked, this, &Form1::btset_Click);

    new KeyPreview(this, [this](int vk) { KeyDown(vk); });
}

void Form1::KeyDown(int vk) {
    if (st.TxtShoutCut == QLatin1String("1")) return;
    if (const auto action = actionForKey(vk)) keyActions.run(*action);
}

void Form1::btConfig_Click() {
    keyActions.run(PanelAction::SettingsWindow);
}

void Form1::btset_Click() {
    const WorkArea w = GetWorkArea(this);
    const double heightTwips = geometryTwips(this).height();
    if (qRound(heightTwips) == kHeightTwips) {
        // Open the row.
        flags.PanelShifted = false;
        setFixedHeight(tw(kTallHeightTwips));
        MP3List->setFixedHeight(tw(2580));
        Mp3Folder->setFixedHeight(tw(2580));
        for (ImageButton* b : {btup, btdown, btNext, btRet, btPgmOpC}) b->move(b->x(), tw(2800));
        Line4->hide();
        const QRectF g = geometryTwips(this);
        const double workBottom = w.bottom * kTwipsPerPixel;
        if (g.top() + g.height() > workBottom) {
            flags.SavedTop = qRound(g.top());
            moveTwips(this, QPointF(g.left(), workBottom - g.height()));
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
    // A docked lyrics window whose top sat on the old bottom edge moves to the
    // new one (or above the panel near the screen's bottom) once that window
    // exists.
}

}  // namespace kova::panels
