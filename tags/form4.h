// form4, the tag viewer ("KOVA INFO-ID3TAG"): the current file's tag, its
// format line and path; btMpeg shows the MPEG information, btinfo the
// editor. It shows the InfoView it is given and forwards its buttons.
// GUI thread only.
#pragma once

#include <QDialog>

#include <functional>

#include "tags/file_info.h"

class QLabel;
class QPushButton;

namespace kova::config {
class Settings;
}

namespace kova::tags {

class Form4 : public QDialog {
    Q_OBJECT
public:
    Form4(config::Settings& settings, QWidget* parent = nullptr);

    QLabel *lbTagTrack, *lbTagArtist, *lbTagAlbum, *lbTagYear, *lbTagComment, *lbTagGenre, *lbFileName, *LbSt;
    QPushButton *btMpeg, *btinfo, *btClose;

    void showInfo(const InfoView& info);
    // Set by the program.
    std::function<void()> mpegClicked = [] {};
    std::function<void()> editClicked = [] {};

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    config::Settings& m_settings;
};

}  // namespace kova::tags
