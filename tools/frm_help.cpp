/*
 * Builds the readme viewer: a read-only, non-wrapping text box that fills a fixed-size dialog. The
 * readme is loaded once, in the constructor. When it cannot be read, warn is called if set and
 * kReadmeLost is shown instead.
 */
#include "tools/frm_help.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "config/twips.h"
#include "panels/widgets/panel_face.h"
#include "tools/about_text.h"

namespace kova::tools {

frmHelp::frmHelp(std::function<void(const QString&)> warn, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("KOVA-Read Me..."));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(tw(kWidthTwips), tw(kHeightTwips));
    Text1 = new QPlainTextEdit(this);
    Text1->setReadOnly(true);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setFont(panels::panelFont("ＭＳ ゴシック", 9, false));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Text1);

    // An empty optional means the file could not be read; its text is never partly shown.
    const std::optional<QString> text = readReadme(readmePath());
    if (text) {
        Text1->setPlainText(*text);
    } else {
        if (warn) warn(QStringLiteral("ファイルを開けません"));
        Text1->setPlainText(kReadmeLost);
    }
}

}  // namespace kova::tools
