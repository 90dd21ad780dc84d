/*
 * Implements a fixed-size modal wait notice for CD reading, centred on the primary screen. It
 * accepts and closes itself when its single-shot timer fires.
 */
#include "player/frm_cd.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace kova::player {

frmCD::frmCD(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("KOVA CD-ROM reading..."));
    setModal(true);
    Label1 = new QLabel(QStringLiteral("CD-ROMを読み込んでいます しばらくお待ちください"), this);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 16);
    layout->addWidget(Label1);
    setFixedSize(380, 72);
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    Timer1.setInterval(kWaitMs);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &QDialog::accept);
    // The countdown starts at construction, not at show(). A dialog shown later stays up for less
    // than kWaitMs.
    Timer1.start();
}

}  // namespace kova::player
