// The panels' image button: a small flat control that shows either a skin's
// pictures or, by default, a dark metallic face with a built-in glyph and an
// optional short label. It takes no keyboard focus; the panels' keyboard
// shortcuts are handled by the windows.
//
// Mouse contract (as the panels expect from their picture buttons):
// clicked() on a left-button release inside the button after a press on it;
// doubleClicked() on a left double click (the second press of a double click
// does not also give clicked()). Disabled buttons emit nothing.
//
// GUI thread only.
#pragma once

#include "panels/widgets/glyph.h"

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

namespace kova::panels {

class ImageButton : public QWidget {
    Q_OBJECT
public:
    explicit ImageButton(Glyph glyph, QWidget* parent = nullptr);

    void setGlyph(Glyph glyph);
    Glyph glyph() const;

    // Short label ("INFO", "PROGRAM") drawn beside the glyph when the button
    // is wide enough, or alone when the glyph is Glyph::None.
    void setText(const QString& text);
    QString text() const;

    // Skin pictures: when `normal` is set they are drawn (scaled to the
    // button) instead of the built-in look. An empty pressed or hover picture
    // falls back to `normal`; disabled shows `normal` dimmed.
    void setPictures(const QPixmap& normal, const QPixmap& pressed = {}, const QPixmap& hover = {});
    bool hasPictures() const;

    // Accept drops of local files (off by default).
    void setAcceptFileDrops(bool on);
    bool acceptsFileDrops() const;

    bool isDown() const { return m_down; }
    bool isHovered() const { return m_hovered; }

    QSize sizeHint() const override;

signals:
    void clicked();
    void doubleClicked();
    // The local paths of a drop, in the order of the drop; a drop without
    // local files (text, remote URLs) is ignored.
    void filesDropped(const QStringList& localPaths);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum Look { Normal, Hover, Pressed, Disabled, LookCount };
    Look currentLook() const;
    void invalidate();
    QPixmap renderLook(Look look, qreal dpr) const;
    void paintBuiltIn(QPainter& painter, Look look) const;
    void setDown(bool down);

    Glyph m_glyph;
    QString m_text;
    QPixmap m_normal, m_pressed, m_hoverPicture;
    // One rendered pixmap per look, made on first paint and dropped whenever
    // something that changes the look changes.
    mutable std::array<QPixmap, LookCount> m_cache;
    bool m_down = false;
    bool m_hovered = false;
    bool m_pressedInside = false;
};

}  // namespace kova::panels
