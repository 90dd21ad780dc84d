// The main panel's list area: the two views of the program list, the
// panel's width while the list is shown, the places of the list buttons,
// and the drops on the list. What the buttons do is the actions'.
#include <QDragEnterEvent>
#include <QListView>

#include "panels/form1.h"
#include "panels/action_registry.h"
#include "panels/widgets/dropped_files.h"
#include "panels/widgets/image_button.h"
#include "panels/win_move.h"
#include "player/player.h"
#include "playlist/program_list.h"

namespace kova::panels {

using playlist::ProgramList;

namespace {

// Drops of files on the list: appended, nothing else changes.
class ListDropFilter : public QObject {
public:
    ListDropFilter(QWidget* viewport, ProgramList& list) : QObject(viewport), m_list(list) {
        viewport->setAcceptDrops(true);
        viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                auto* d = static_cast<QDropEvent*>(e);
                if (!droppedFiles(d->mimeData()).isEmpty()) d->acceptProposedAction();
                return true;
            }
            case QEvent::Drop: {
                auto* d = static_cast<QDropEvent*>(e);
                const QStringList files = droppedFiles(d->mimeData());
                if (!files.isEmpty()) {
                    d->acceptProposedAction();
                    m_list.append(files);
                }
                return true;
            }
            default:
                return false;
        }
    }

private:
    ProgramList& m_list;
};

}  // namespace

void Form1::connectListArea() {
    ProgramList& list = m_core.list;
    for (QListView* view : {MP3List, Mp3Folder}) {
        view->setModel(&list);
        // Only the user's choice opens an entry; selections the program
        // makes (steps, removals) do not come back here.
        connect(view, &QListView::clicked, this, [&list](const QModelIndex& i) { list.select(i.row()); });
        connect(view, &QListView::activated, this, [&list](const QModelIndex& i) { list.select(i.row()); });
    }
    new ListDropFilter(MP3List->viewport(), list);
    connect(&list, &ProgramList::modeChanged, this, [this](ProgramList::Mode m) { showProgramMode(int(m)); });
    connect(&list, &ProgramList::currentChanged, this, &Form1::showCurrentEntry);
}

void Form1::showCurrentEntry(int row) {
    for (QListView* view : {MP3List, Mp3Folder}) {
        const QModelIndex i = m_core.list.index(row);
        if (!i.isValid()) {
            view->clearSelection();
            continue;
        }
        view->setCurrentIndex(i);
        view->scrollTo(i);
    }
}

void Form1::PgmWindow() {
    const bool tall = height() == tw(kTallHeightTwips);
    MP3List->setFixedHeight(tw(tall ? 2580 : 1850));
    Mp3Folder->setFixedHeight(tw(tall ? 2580 : 1850));
    for (ImageButton* b : {btup, btdown, btNext, btRet, btPgmOpC}) b->move(b->x(), tw(tall ? 2800 : 1950));
    Line4->setVisible(!tall);
}

bool Form1::listAreaShown() const {
    return width() == tw(kListWidthTwips);
}

void Form1::showListArea(bool shown) {
    config::PlayerFlags& flags = m_core.player.flags;
    if (shown) {
        if (listAreaShown()) return;
        setFixedWidth(tw(kListWidthTwips));
        // Keep the widened panel on screen: its right edge on the work
        // area's, the old left edge kept to go back to.
        const QRectF g = geometryTwips(this);
        const double right = GetWorkArea(this).right * kTwipsPerPixel;
        if (isVisible() && g.left() + g.width() > right) {
            flags.SavedLeft = qRound(g.left());
            moveTwips(this, QPointF(right - g.width(), g.top()));
            flags.PanelShifted = true;
        }
    } else {
        if (!listAreaShown()) return;
        setFixedWidth(tw(kWidthTwips));
        if (flags.PanelShifted) {
            moveTwips(this, QPointF(flags.SavedLeft, geometryTwips(this).top()));
            flags.PanelShifted = false;
        }
    }
    btPgmOpA->setVisible(!shown && m_core.list.mode() != ProgramList::Mode::Off);
    btPgmOpB->setVisible(btPgmOpA->isHidden());
}

void Form1::showProgramMode(int m) {
    const auto mode = ProgramList::Mode(m);
    const bool on = mode != ProgramList::Mode::Off;
    const bool folder = mode == ProgramList::Mode::Folder;
    if (on) PgmWindow();
    btPgm->setVisible(!on);
    btUnPgm->setVisible(on);
    for (ImageButton* b : {btup, btdown, btAdd, btPgmDel, btPicPgm}) b->setVisible(!folder);
    Mp3Folder->setVisible(folder);
    MP3List->setVisible(!folder);
    showListArea(on);
}

}  // namespace kova::panels
