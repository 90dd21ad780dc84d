// The settings window as a whole: the page selection, loading, the status
// lines, closing and the keys.
#include "settings/form6.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/ini.h"
#include "config/settings.h"

namespace kova::settings {

using config::Key;

// Both tables are indexed by page, 0 to 4, in the same order as pageNames.
const QString Form6::kNotChanged[5] = {
    QStringLiteral("音質設定：前回から変更されていません"),  QStringLiteral("基本設定1：前回から変更されていません"),
    QStringLiteral("基本設定2：前回から変更されていません"), QStringLiteral("基本設定3：前回から変更されていません"),
    QStringLiteral("歌詞表示：前回から変更されていません"),
};
const QString Form6::kChanged[5] = {
    QStringLiteral("音質設定：設定更新、変更しました"),  QStringLiteral("基本設定1：設定更新、変更しました"),
    QStringLiteral("基本設定2：設定更新、変更しました"), QStringLiteral("基本設定3：設定更新、変更しました"),
    QStringLiteral("歌詞設定：設定更新、変更しました"),
};

const QStringList& Form6::pageNames() {
    // Built on the first call and shared afterwards.
    static const QStringList names{
        QStringLiteral("音質設定/拡張設定"),   QStringLiteral("プレイヤー基本設定1"),
        QStringLiteral("プレイヤー基本設定2"), QStringLiteral("プレイヤー基本設定3"),
        QStringLiteral("歌詞表示設定"),
    };
    return names;
}

// The steps run in order: build the pages, connect them, load the current state, then fill the
// selector and show page 0. The disabled buttons then match the first page.
Form6::Form6(const Form6Core& core, Form6Hooks hooks, QWidget* parent)
    : QDialog(parent), m_core(core), m_hooks(std::move(hooks)) {
    setWindowTitle(QStringLiteral("KOVA-Config Mode"));
    // The window deletes itself after closing, so callers must not keep its pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    // A dialog with a fixed border that stays out of the task bar.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont f(QStringLiteral("Noto Sans CJK JP"), 9);
    f.setStyleHint(QFont::SansSerif);
    setFont(f);

    auto* top = new QHBoxLayout;
    auto* selectLabel = new QLabel(QStringLiteral("コンフィグ選択："));
    CbSelect = new QComboBox;
    CbSelect->setObjectName(QStringLiteral("CbSelect"));
    CbSelect->setToolTip(QStringLiteral("設定する項目を選択します"));
    btUpPage = new QPushButton(QStringLiteral("▲"));
    btUpPage->setObjectName(QStringLiteral("btUpPage"));
    btUpPage->setToolTip(QStringLiteral("ページを戻す"));
    btDownPage = new QPushButton(QStringLiteral("▼"));
    btDownPage->setObjectName(QStringLiteral("btDownPage"));
    btDownPage->setToolTip(QStringLiteral("ページを送る"));
    // Each arrow button is two text lines wide.
    for (QPushButton* b : {btUpPage, btDownPage}) b->setFixedWidth(b->fontMetrics().height() * 2);
    top->addWidget(selectLabel);
    top->addWidget(CbSelect, 1);
    top->addWidget(btUpPage);
    top->addWidget(btDownPage);

    pages = new QStackedWidget;
    pages->addWidget(buildSoundPage());
    pages->addWidget(buildPage2());
    pages->addWidget(buildPage3());
    pages->addWidget(buildPage4());
    pages->addWidget(buildPage5());

    auto* note = new QLabel(QStringLiteral("閉じる前に設定の保存を確認して下さい"));
    note->setStyleSheet(QStringLiteral("color: red;"));
    Command2 = new QPushButton(QStringLiteral("Close"));
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setToolTip(QStringLiteral("閉じる(閉じる前に、設定の保存を確認して下さい)"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(note, 1);
    bottom->addWidget(Command2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pages, 1);
    layout->addLayout(bottom);
    // The window takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Enter in a box must not press whichever OK happens to be the default.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // activated is emitted only on a user choice, so the setCurrentIndex inside showPage does not
    // call back into it.
    connect(CbSelect, &QComboBox::activated, this, &Form6::showPage);
    connect(btUpPage, &QPushButton::clicked, this, [this] { showPage(page() - 1); });
    connect(btDownPage, &QPushButton::clicked, this, [this] { showPage(page() + 1); });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    connectSoundPage();
    connectPlayerPages();
    connectLyricsPage();

    // Loading.
    if (m_hooks.setOpenMainPanelEnabled) m_hooks.setOpenMainPanelEnabled(false);
    loadSoundPage();
    loadPlayerPages();
    loadLyricsPage();
    CbSelect->addItems(pageNames());
    showPage(0);
}

Form6::~Form6() = default;

int Form6::page() const {
    return pages->currentIndex();
}

void Form6::showPage(int index) {
    // Out-of-range indexes are ignored, so ▲ on page 0 and ▼ on page 4 do nothing. The stack,
    // selector and both arrows are kept in step; for example, index 4 disables ▼.
    if (index < 0 || index >= kPageCount) return;
    pages->setCurrentIndex(index);
    CbSelect->setCurrentIndex(index);
    btUpPage->setEnabled(index > 0);
    btDownPage->setEnabled(index < kPageCount - 1);
}

void Form6::warn(const QString& text) {
    // Without the hook, messages are dropped.
    if (m_hooks.showMessage) m_hooks.showMessage(true, text);
}

void Form6::inform(const QString& text) {
    if (m_hooks.showMessage) m_hooks.showMessage(false, text);
}

void Form6::keyPressEvent(QKeyEvent* event) {
    // Escape closes, as in every tool window, unless the shortcuts are off;
    // Enter applies nothing (each page has its own OK).
    const bool shortcutsOff = m_core.settings.st.TxtShoutCut == QLatin1String("1");
    if (event->key() == Qt::Key_Escape) {
        if (!shortcutsOff) close();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepting Enter here keeps QDialog's own handling from accepting and closing the window.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Form6::closeEvent(QCloseEvent* event) {
    // The writes and hook calls happen only on the first close event. App1 and EncodePlugin go
    // both to the live settings and to the ini file, whether or not any page's OK was pressed.
    if (!m_closing) {
        m_closing = true;
        config::Settings& s = m_core.settings;
        // The two programs of the extension frame are written at once.
        s.set(Key::App1, LstApSel->text());
        s.set(Key::EncodePlugin, TxtEncPlugin->text());
        config::PutIni(QStringLiteral("OutOption"), QStringLiteral("App1"), LstApSel->text());
        config::PutIni(QStringLiteral("OutOption"), QStringLiteral("EncodePlugin"), TxtEncPlugin->text());
        if (m_hooks.setOpenMainPanelEnabled) m_hooks.setOpenMainPanelEnabled(ChTask->isChecked());
        // The tray icon comes back only when both hooks are set and neither panel is visible.
        if (m_hooks.panelsVisible && !m_hooks.panelsVisible() && m_hooks.setTrayIcon) m_hooks.setTrayIcon(true);
    }
    QDialog::closeEvent(event);
}

}  // namespace kova::settings
