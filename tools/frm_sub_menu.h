// frmSubMenu, the file menu: a tiny window that pops out at the pointer and
// moves the open picker (the first visible one, see pickers/picker_registry.h)
// to the desktop, the documents folder or the program folder, or opens the
// path entry window. It unfolds over seven ticks of a 1 ms timer up to
// 1515 x 375 twips. User-interface thread only.
#pragma once

#include <QDialog>
#include <QTimer>

class QToolButton;

namespace kova::tools {

class frmSubMenu : public QDialog {
    Q_OBJECT

public:
    // `netPath` is the panel-state field TxtNetPath, shared with the path
    // entry window; it must outlive this window.
    explicit frmSubMenu(QString& netPath, QWidget* parent = nullptr);

    static constexpr double kWidthTwips = 1515;
    static constexpr double kHeightTwips = 375;

    QWidget *Picture1, *Picture2, *Picture3;
    QToolButton *imgDeskTop, *imgMyDocs, *imgProg, *imgNetwork, *imgExit;
    QTimer OTimer;
    bool heightDone = false;
    bool widthDone = false;
    double heightTwips = 0;
    double widthTwips = 0;

    void OTimer_Timer();
    void imgDeskTop_Click();
    void imgMyDocs_Click();
    void imgProg_Click();
    void imgNetwork_Click();
    void imgExit_Click();

    // Places a new menu at the pointer (kept inside the work area) and shows
    // it modal to the application; the call returns at once. The menu
    // deletes itself when closed.
    static frmSubMenu* popUpAtCursor(QString& netPath, QWidget* parent = nullptr);

private:
    // Hands `folder` to the first visible picker, then closes.
    void goTo(const QString& folder);
    void layoutButtons();

    QString& m_netPath;
};

}  // namespace kova::tools
