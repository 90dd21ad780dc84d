// Form5, "MPEG Info": one label with the MPEG text of the current file.
// Enter and Escape close it unless shortcuts are off. GUI thread only.
#pragma once

#include <QDialog>

class QLabel;

namespace kova::config {
class Settings;
}

namespace kova::tags {

class Form5 : public QDialog {
    Q_OBJECT
public:
    Form5(config::Settings& settings, QWidget* parent = nullptr);
    QLabel* lbMpegInfo;
    void MpegShow(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    config::Settings& m_settings;
};

}  // namespace kova::tags
