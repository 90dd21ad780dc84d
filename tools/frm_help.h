// frmHelp, the readme viewer: "readme.txt" (tools/about_text.h finds it) in
// a read-only text box, read afresh each time the window is made. Closing
// unloads it (it deletes itself). GUI thread only.
#pragma once

#include <QDialog>

#include <functional>

class QPlainTextEdit;

namespace kova::tools {

class frmHelp : public QDialog {
    Q_OBJECT

public:
    // `warn` shows "ファイルを開けません" when the readme cannot be read.
    explicit frmHelp(std::function<void(const QString&)> warn, QWidget* parent = nullptr);

    static constexpr int kWidthTwips = 8295;
    static constexpr int kHeightTwips = 4305;

    QPlainTextEdit* Text1;
};

}  // namespace kova::tools
