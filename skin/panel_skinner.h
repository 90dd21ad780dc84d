// Applies a skin to the two panels, step by step in the order of the skin
// table (skin/skin_table.h), and puts the built-in look back.
//
// Forgiving by design, since skins are made by hand: a bitmap that is
// missing or not a picture leaves that control's built-in picture, a value
// that is missing or not a number leaves what it would have set, and a
// place that would put a control (wholly or partly) off its panel is not
// taken. An image button takes the size of its picture; on a screen scaled
// past 1 the picture named "@2x" beside the plain one is used when there is
// one, at half its pixel size.
//
// GUI thread only. The panels must outlive this object.
#pragma once

#include <QHash>
#include <QPalette>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

class QPixmap;
class QWidget;

namespace kova::panels {
class Form1;
class Form8;
}  // namespace kova::panels

namespace kova::skin {

class SkinFile;
struct SkinRow;

class PanelSkinner {
public:
    PanelSkinner(panels::Form1& main, panels::Form8& shade);

    // Applies every step the skin provides. Returns what was left as it was
    // and why, one line each (for the log; empty when everything applied).
    // `dpr` chooses between the plain and the "@2x" pictures; 0 takes the
    // main panel's.
    QStringList apply(const SkinFile& skin, double dpr = 0);
    // Every control back to its built-in picture, colours and place.
    void restoreBuiltIn();

    // The control a row names ("btplay", "Form8"); null for unknown names.
    QWidget* target(const QString& name) const { return m_targets.value(name); }
    // Loads a picture of the skin; a null pixmap when it is missing or not
    // a picture.
    static QPixmap loadPicture(const QString& folder, const QString& relativeName, double dpr);

private:
    struct Saved {
        QPointer<QWidget> widget;
        QRect geometry;
        QPalette palette;
        bool autoFill = false;
        bool placed = false;  // geometry saved (a key target), or size only
    };
    void remember(QWidget* w, bool placed);
    void applyRow(const SkinFile& skin, const SkinRow& row, double dpr, QStringList& notes);
    void setPicture(QWidget* w, const QPixmap& picture);

    panels::Form1& m_main;
    panels::Form8& m_shade;
    QHash<QString, QWidget*> m_targets;
    QHash<QWidget*, Saved> m_builtIn;  // taken before the first skin changes a control
};

}  // namespace kova::skin
