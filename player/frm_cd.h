// frmCD: the small window that asks the user to wait while a CD is read.
// Shown modally after the tray was closed; it closes itself on the first
// tick of its timer, 10 seconds later. User-interface thread only.
#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;

namespace kova::player {

class frmCD : public QDialog {
    Q_OBJECT

public:
    explicit frmCD(QWidget* parent = nullptr);

    QLabel* Label1;
    QTimer Timer1;  // 10 000 ms, one tick

    static constexpr int kWaitMs = 10000;
};

}  // namespace kova::player
