/*
 * Builds the fixed-size MPEG information dialog around one mouse-selectable label. MpegShow turns
 * CR LF ends into plain newlines for that label, and Return, Enter or Escape close the dialog
 * unless the shortcut setting is "1".
 */
#include "tags/form5.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "config/settings.h"

namespace kova::tags {

Form5::Form5(config::Settings& settings, QWidget* parent) : QDialog(parent), m_settings(settings) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("MPEG Info"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::Tool);
    lbMpegInfo = new QLabel(this);
    lbMpegInfo->setObjectName(QStringLiteral("lbMpegInfo"));
    lbMpegInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* l = new QVBoxLayout(this);
    l->addWidget(lbMpegInfo);
    setFixedSize(260, 230);
}

void Form5::MpegShow(const QString& text) {
    // The label shows lines; the text keeps its CR LF ends for copying.
    lbMpegInfo->setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void Form5::keyPressEvent(QKeyEvent* event) {
    // The base QDialog handler is never called here, so while TxtShoutCut is "1" no key closes the
    // dialog.
    if (m_settings.st.TxtShoutCut == QLatin1String("1")) return;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) close();
}

}  // namespace kova::tags
