/*
 * Changes the two panels' look from a loaded skin and can undo it. The constructor maps each
 * control name the skin table uses to its widget on the main or shade panel. apply walks the skin
 * table row by row. Each row's bitmaps are loaded and set on their targets. Each key is then read
 * once and used for every key target, as a palette colour, a position or width, or a move of the
 * shade window. Before a control is first changed, its geometry, palette and fill flag go into
 * m_builtIn, which restoreBuiltIn replays and empties.
 */
#include "skin/panel_skinner.h"

#include <QCheckBox>
#include <QFrame>
#include <QImageReader>
#include <QListWidget>
#include <QPixmap>

#include <cstdio>

#include "config/twips.h"
#include "panels/form1.h"
#include "panels/form8.h"
#include "panels/widgets/image_button.h"
#include "panels/widgets/volume_bar.h"
#include "panels/win_move.h"
#include "skin/skin_file.h"
#include "skin/skin_table.h"
#include "sound/wave_canvas.h"

namespace kova::skin {
namespace {

// Beyond this a "bitmap" is not a panel's picture; reading it would only
// cost memory.
constexpr int kMaxPictureSide = 4096;

// Unpacks 0xRRGGBB as parseSkinColour returns it: 0x3366CC gives red 0x33, green 0x66 and blue
// 0xCC.
QColor colourOf(int rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

PanelSkinner::PanelSkinner(panels::Form1& main, panels::Form8& shade) : m_main(main), m_shade(shade) {
    panels::Form1& f = main;
    panels::Form8& s = shade;
    // A name missing here makes target return null, and applyRow then skips that entry without a
    // note.
    const std::pair<const char*, QWidget*> targets[] = {
        {"Form1", &f},
        {"chrepeat", f.chrepeat},
        {"chkFadeIn", f.chkFadeIn},
        {"chkFadeOut", f.chkFadeOut},
        {"btplay", f.btplay},
        {"btstop", f.btstop},
        {"btPause", f.btPause},
        {"bteject", f.bteject},
        {"btinfo", f.btinfo},
        {"cmdConvert", f.cmdConvert},
        {"Wave1", f.Wave1},
        {"Wave2", f.Wave2},
        {"btMem", f.btMem},
        {"btset", f.btset},
        {"about", f.about},
        {"btMin", f.btMin},
        {"end", f.end},
        {"btmute", f.btmute},
        {"btScr", f.btScr},
        {"cmdFadeOutNow", f.cmdFadeOutNow},
        {"btgEQ", f.btgEQ},
        {"btPgm", f.btPgm},
        {"btUnPgm", f.btUnPgm},
        {"cmdNomal", f.cmdNomal},
        {"cmdx2", f.cmdx2},
        {"cmdx3", f.cmdx3},
        {"btConfig", f.btConfig},
        {"btPgmOpA", f.btPgmOpA},
        {"btPgmOpB", f.btPgmOpB},
        {"picWave", f.picWave},
        {"picWaveFrm", f.picWaveFrm},
        {"btPicPgm", f.btPicPgm},
        {"btPgmDel", f.btPgmDel},
        {"btSel", f.btSel},
        {"btAdd", f.btAdd},
        {"btRet", f.btRet},
        {"btNext", f.btNext},
        {"btup", f.btup},
        {"btdown", f.btdown},
        {"btPgmOpC", f.btPgmOpC},
        {"Form8", &s},
        {"btPlayS", s.btPlayS},
        {"btstopS", s.btstopS},
        {"btpauseS", s.btpauseS},
        {"btNextS", s.btNextS},
        {"btRetS", s.btRetS},
        {"btejectS", s.btejectS},
        {"btPgmS", s.btPgmS},
        {"btnomS", s.btnomS},
        {"btendS", s.btendS},
        {"btEQS", s.btEQS},
        {"btconfigS", s.btconfigS},
        {"lbArtistName", f.lbArtistName},
        {"lbBitRate", f.lbBitRate},
        {"lbChannels", f.lbChannels},
        {"lbPlaytime", f.lbPlaytime},
        {"lbSamplingRate", f.lbSamplingRate},
        {"lbspd", f.lbspd},
        {"lbTotalSec", f.lbTotalSec},
        {"lbTrackName", f.lbTrackName},
        {"jikan", f.jikan},
        {"TimJikan", f.TimJikan},
        {"lbState", f.lbState},
        {"lbStateS", s.lbStateS},
        {"MP3List", f.MP3List},
        {"Mp3Folder", f.Mp3Folder},
        {"Sdiswin", s.Sdiswin},
        {"LblUseRatio", f.LblUseRatio},
        {"VolBox", f.VolBox},
        {"SeekBox", f.SeekBox},
        {"hscPitch", f.hscPitch},
        {"lineCenter", f.lineCenter},
        {"Label5", f.Label5},
        {"txtPitch", f.txtPitch},
        {"Label6", f.Label6},
    };
    // insert replaces on a repeated name, so the later pair of a duplicate would win.
    for (const auto& [name, w] : targets) m_targets.insert(QString::fromLatin1(name), w);
}

QPixmap PanelSkinner::loadPicture(const QString& folder, const QString& relativeName, double dpr) {
    // Checks the size from the file header before decoding, so an oversized picture is refused
    // without reading its pixels. The second check covers formats whose size is unknown until
    // read.
    auto read = [](const QString& path) {
        if (path.isEmpty()) return QImage();
        QImageReader reader(path);  // the format from the content: BMP, PNG, ...
        const QSize size = reader.size();
        if (size.isValid() && (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)) return QImage();
        QImage image = reader.read();
        if (image.width() > kMaxPictureSide || image.height() > kMaxPictureSide) return QImage();
        return image;
    };
    // On a scaled screen the "@2x" file is tried first. When it is missing or unreadable, the
    // plain file is used at pixel ratio 1.
    if (dpr > 1.0) {
        QImage sharp = read(findSkinFile2x(folder, relativeName));
        if (!sharp.isNull()) {
            QPixmap p = QPixmap::fromImage(sharp);
            p.setDevicePixelRatio(2.0);
            return p;
        }
    }
    // A missing, unreadable or oversized file gives a null pixmap, which applyRow reports.
    return QPixmap::fromImage(read(findSkinFile(folder, relativeName)));
}

void PanelSkinner::remember(QWidget* w, bool placed) {
    auto it = m_builtIn.find(w);
    // Only the first call for a widget stores its state, so restoreBuiltIn gets the look from
    // before any skin even after several skins were applied. A later call can only raise placed to
    // true, never lower it.
    if (it == m_builtIn.end()) {
        m_builtIn.insert(w, Saved{w, w->geometry(), w->palette(), w->autoFillBackground(), placed});
    } else if (placed && !it->placed) {
        it->placed = true;
    }
}

// Widgets other than the two panels, wave canvases and image buttons are left unchanged. A null
// pixmap is passed on as is, which is how restoreBuiltIn clears pictures.
void PanelSkinner::setPicture(QWidget* w, const QPixmap& picture) {
    if (w == &m_main) {
        m_main.setSkinPicture(picture);
    } else if (w == &m_shade) {
        m_shade.setSkinPicture(picture);
    } else if (auto* canvas = qobject_cast<sound::WaveCanvas*>(w)) {
        canvas->setBackgroundPicture(picture.toImage());
    } else if (auto* button = qobject_cast<panels::ImageButton*>(w)) {
        button->setPictures(picture);
        // The picture decides the button's size, as a picture control's does.
        if (!picture.isNull()) button->resize((QSizeF(picture.size()) / picture.devicePixelRatio()).toSize());
    }
}

QStringList PanelSkinner::apply(const SkinFile& skin, double dpr) {
    // A zero or negative ratio falls back to the main panel's current device pixel ratio.
    if (dpr <= 0) dpr = m_main.devicePixelRatioF();
    QStringList notes;
    for (const SkinRow& row : skinTable()) applyRow(skin, row, dpr, notes);
    // Each note also goes to standard error, prefixed with the skin's path.
    for (const QString& n : notes) std::fprintf(stderr, "kova: skin %s: %s\n", qPrintable(skin.path()), qPrintable(n));
    return notes;
}

void PanelSkinner::applyRow(const SkinFile& skin, const SkinRow& row, double dpr, QStringList& notes) {
    // bitmaps and pictureTargets are read with the same index, so pictureTargets needs an entry
    // for each bitmap.
    for (size_t i = 0; i < row.bitmaps.size(); ++i) {
        const QString name = QString::fromLatin1(row.bitmaps[i]);
        QWidget* w = target(QString::fromLatin1(row.pictureTargets[i]));
        // An unknown target is skipped before the file is read, with no note.
        if (!w) continue;
        const QPixmap picture = loadPicture(skin.folder(), name, dpr);
        if (picture.isNull()) {
            notes << QStringLiteral("%1: missing or not a picture").arg(name);
            continue;
        }
        // State is saved only after the picture loaded, so a failed picture saves nothing for this
        // control.
        remember(w, false);
        setPicture(w, picture);
    }
    const QString section = QString::fromLatin1(row.section);
    const bool shade = row.panel == SkinPanel::Shade;
    const double areaW = shade ? kShadeAreaWidthTwips : kMainAreaWidthTwips;
    const double areaH = shade ? kShadeAreaHeightTwips : kMainAreaHeightTwips;
    // Keys are the outer loop, so each key is applied to every target before the next key is read.
    for (SkinKey key : row.keys) {
        const QString keyName = QString::fromLatin1(skinKeyName(key));
        const QString where = section + QLatin1Char('/') + keyName;
        for (std::string_view targetName : row.keyTargets) {
            QWidget* w = target(QString::fromLatin1(targetName));
            if (!w) continue;
            if (key == SkinKey::Back || key == SkinKey::Label || key == SkinKey::Color) {
                const std::optional<int> rgb = skin.colour(section, keyName);
                if (!rgb) {
                    notes << where + QStringLiteral(": not a colour");
                    // A break, not a continue: the value is the same for every target, so once it
                    // fails, the rest of this key's targets are skipped with one note.
                    break;
                }
                remember(w, false);
                QPalette p = w->palette();
                const QColor c = colourOf(*rgb);
                // A list widget paints its items with Text on Base, and other controls use
                // WindowText on Window, so each colour goes to the roles that widget paints with.
                const bool list = qobject_cast<QListWidget*>(w);
                if (key == SkinKey::Label) {
                    p.setColor(list ? QPalette::Text : QPalette::WindowText, c);
                } else {
                    p.setColor(QPalette::Window, c);
                    if (list) p.setColor(QPalette::Base, c);
                }
                w->setPalette(p);
                // Label5's child "Label5Percent" gets the same palette and is saved too, so it
                // matches Label5 and is restored with it.
                if (w == m_main.Label5) {
                    if (auto* percent = m_main.findChild<QWidget*>(QStringLiteral("Label5Percent"))) {
                        remember(percent, false);
                        percent->setPalette(p);
                    }
                }
                // A check box is opaque in its back colour, as on the panel
                // it was designed for.
                if (key == SkinKey::Back && qobject_cast<QCheckBox*>(w)) w->setAutoFillBackground(true);
                continue;
            }
            const std::optional<double> v = skin.twips(section, keyName);
            if (!v) {
                notes << where + QStringLiteral(": not a number");
                // Skips the remaining targets of this key with a single note, as for a bad colour.
                break;
            }
            // Only Top and Left move the shade window. Any other key leaves it where it is, and
            // nothing is saved for it.
            if (w == &m_shade) {
                // The shade panel's own place on the screen, kept on a screen.
                QRectF g = panels::geometryTwips(w);
                if (key == SkinKey::Top) g.moveTop(*v);
                if (key == SkinKey::Left) g.moveLeft(*v);
                panels::moveTwips(w, panels::keepOnSomeScreen(g));
                continue;
            }
            const QRect g = w->geometry();
            // The fit checks work in twips: the control's current pixel x, width and height are
            // converted back so they compare with the skin's value and the panel area.
            const double x = twipsOf(g.x()), wt = twipsOf(g.width()), ht = twipsOf(g.height());
            bool fits = true;
            QRect next = g;
            if (key == SkinKey::Top) {
                fits = fitsOnPanel(*v, ht, areaH);
                next.moveTop(tw(*v));
            } else if (key == SkinKey::Left) {
                fits = fitsOnPanel(*v, wt, areaW);
                next.moveLeft(tw(*v));
            } else if (key == SkinKey::Width) {
                // A width under 15 twips is refused. The new width is checked from the control's
                // current left edge.
                fits = *v >= 15 && fitsOnPanel(x, *v, areaW);
                next.setWidth(tw(*v));
            }
            if (!fits) {
                notes << where + QStringLiteral(": %1 would leave the panel").arg(*v);
                // An off-panel value is skipped for this target only, unlike a bad value, because
                // whether it fits depends on each control's own place and size.
                continue;
            }
            // placed is set so that restoreBuiltIn puts back the whole geometry, not only the
            // size.
            remember(w, true);
            w->setGeometry(next);
        }
    }
}

void PanelSkinner::restoreBuiltIn() {
    for (auto it = m_builtIn.begin(); it != m_builtIn.end(); ++it) {
        QWidget* w = it->widget;
        // A control deleted since it was saved reads as null through QPointer and is skipped.
        if (!w) continue;
        // Clearing with a null pixmap does not resize an image button. It gets its saved size
        // below.
        setPicture(w, QPixmap());
        w->setPalette(it->palette);
        w->setAutoFillBackground(it->autoFill);
        // The windows keep their size and place: the program list and the
        // user set those, not the skin.
        if (w == &m_main || w == &m_shade) continue;
        // Controls that only got pictures were saved unplaced. They get back the size the picture
        // changed but keep their position.
        if (it->placed)
            w->setGeometry(it->geometry);
        else
            w->resize(it->geometry.size());
    }
    // Emptying the map makes the next apply save afresh, from the built-in state just restored.
    m_builtIn.clear();
}

}  // namespace kova::skin
