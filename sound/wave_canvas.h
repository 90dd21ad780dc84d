// The main panel's view picture `picWave`: a widget that shows a persistent
// drawing (what the view timer drew last) over its background picture.
//
// The drawing is an image of the widget's size in pixels (15 twips each). The
// owner draws into image() and calls present(); Cls() puts the background
// back. Child widgets (the centre line, the memory label) are painted over
// the drawing. GUI thread only.
#pragma once

#include "config/twips.h"

#include <QImage>
#include <QWidget>

namespace kova::sound {

class WaveCanvas : public QWidget {
    Q_OBJECT
public:
    explicit WaveCanvas(QWidget* parent = nullptr);

    // The persistent drawing, always of the widget's size, 32-bit RGB.
    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }
    // Clears the drawing to the background picture (black where it has none).
    void Cls();
    // Shows the drawing. It is repainted only when it differs from what is
    // on screen: a still view (stopped, silent) costs no repaint at all.
    void present();
    // The background picture (a skin's), drawn from the top-left corner; a
    // null image means plain black. Clears the drawing.
    void setBackgroundPicture(const QImage& picture);
    // Height and width in twips (pixels x 15).
    int heightTwips() const { return twipsOf(height()); }
    int widthTwips() const { return twipsOf(width()); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildBackground();

    QImage m_background;  // the background at the widget's size
    QImage m_shown;       // what was last handed to the screen
    QImage m_picture;     // as given
    QImage m_image;
};

}  // namespace kova::sound
