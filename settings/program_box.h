// A text box that takes the path of the first file dropped on it (the
// settings window's program boxes); anything else dropped is ignored.
#pragma once

#include <QLineEdit>

namespace kova::settings {

class ProgramBox : public QLineEdit {
    Q_OBJECT

public:
    explicit ProgramBox(QWidget* parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

}  // namespace kova::settings
