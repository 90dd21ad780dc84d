/*
 * Drives an ImageButton that shows Glyph::Play through synthetic mouse, paint and drag-and-drop
 * events, and checks its signals and look. The fixture sizes the button at 32 x 17, and look()
 * grabs the current rendering, so a change of state shows up as a change in the whole image or in
 * one pixel. The click tests check clicked, doubleClicked and isDown across presses and releases.
 * The look tests show that enabled state, pressed state, glyph, text and custom pictures each
 * change the rendering. The drop tests feed QMimeData through drop() and expect filesDropped to
 * carry local paths only.
 */
#include "panels/widgets/image_button.h"

#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace kova::panels {
namespace {

class ImageButtonTest : public ::testing::Test {
protected:
    // At 32 x 17 the press point (10, 8) used throughout lies inside the button, and (60, 8) lies
    // outside it.
    ImageButtonTest() { button.resize(32, 17); }

    // grab() renders the widget into a pixmap without showing a window, so each call reflects the
    // state at that moment.
    QImage look() { return button.grab().toImage(); }

    ImageButton button{Glyph::Play};
};

TEST_F(ImageButtonTest, ReleaseInsideGivesOneClick) {
    QSignalSpy clicked(&button, &ImageButton::clicked);
    QSignalSpy doubled(&button, &ImageButton::doubleClicked);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 8));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(doubled.count(), 0);
    EXPECT_FALSE(button.isDown());
}

TEST_F(ImageButtonTest, DoubleClickGivesDoubleClickedWithoutSecondClick) {
    QSignalSpy clicked(&button, &ImageButton::clicked);
    QSignalSpy doubled(&button, &ImageButton::doubleClicked);
    // A real double click: press, release, double-click press, release.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 8));
    // mouseDClick sends only the double-click press, so the button must be down afterwards. The
    // release below must then give doubleClicked rather than a second clicked, which leaves the
    // single click from the first press and release.
    QTest::mouseDClick(&button, Qt::LeftButton, {}, QPoint(10, 8));
    EXPECT_TRUE(button.isDown());
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 8));
    EXPECT_EQ(doubled.count(), 1);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(button.isDown());
}

TEST_F(ImageButtonTest, NoClickWhen) {
    struct Case {
        const char* name;
        Qt::MouseButton button;
        QPoint releaseAt;
        bool enabled;
    };
    const Case cases[] = {
        {"released outside", Qt::LeftButton, QPoint(60, 8), true},
        {"right button", Qt::RightButton, QPoint(10, 8), true},
        {"disabled", Qt::LeftButton, QPoint(10, 8), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share the fixture's button and set enabled for themselves, so the disabled
        // case does not leak into the ones before it.
        button.setEnabled(c.enabled);
        QSignalSpy clicked(&button, &ImageButton::clicked);
        QTest::mousePress(&button, c.button, {}, QPoint(10, 8));
        QTest::mouseRelease(&button, c.button, {}, c.releaseAt);
        EXPECT_EQ(clicked.count(), 0);
        EXPECT_FALSE(button.isDown());
    }
}

TEST_F(ImageButtonTest, TakesNoKeyboardFocus) {
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
}

TEST_F(ImageButtonTest, LooksDifferByState) {
    const QImage normal = look();
    button.setEnabled(false);
    const QImage disabled = look();
    button.setEnabled(true);
    // The pressed look is grabbed while the button is held down. After the release, the final look
    // must equal normal, which shows that both the pressed and the disabled state were fully
    // undone.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 8));
    const QImage pressed = look();
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 8));
    EXPECT_NE(normal, disabled);
    EXPECT_NE(normal, pressed);
    EXPECT_NE(disabled, pressed);
    EXPECT_EQ(look(), normal);
}

TEST_F(ImageButtonTest, GlyphAndTextChangeTheLook) {
    // The wider button gives the text "INFO" room next to the glyph.
    button.resize(64, 17);
    const QImage play = look();
    button.setGlyph(Glyph::Info);
    EXPECT_EQ(button.glyph(), Glyph::Info);
    const QImage info = look();
    button.setText(QStringLiteral("INFO"));
    const QImage labelled = look();
    EXPECT_NE(play, info);
    EXPECT_NE(info, labelled);
}

TEST_F(ImageButtonTest, PicturesReplaceTheBuiltInLook) {
    QPixmap red(32, 17), blue(32, 17);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    // The first picture is the one expected at rest and the second while pressed. Pixel (16, 8) is
    // the middle of the 32 x 17 button, where the plain fill shows.
    button.setPictures(red, blue);
    EXPECT_TRUE(button.hasPictures());
    EXPECT_EQ(look().pixelColor(16, 8), QColor(Qt::red));
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 8));
    EXPECT_EQ(look().pixelColor(16, 8), QColor(Qt::blue));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 8));
    // An empty pixmap clears the pictures, and the built-in look returns, so the centre pixel is
    // no longer red.
    button.setPictures({});
    EXPECT_FALSE(button.hasPictures());
    EXPECT_NE(look().pixelColor(16, 8), QColor(Qt::red));
}

// Sends a drag entering the button and then the drop, as the windowing
// system delivers them; true when the button accepted both.
bool drop(ImageButton& target, QMimeData& mime) {
    QDragEnterEvent enter(QPoint(8, 8), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    QDropEvent event(QPointF(8, 8), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &event);
    // Each isAccepted reflects what the button's own drag-enter or drop handling decided.
    return enter.isAccepted() && event.isAccepted();
}

TEST_F(ImageButtonTest, FileDrops) {
    struct Case {
        const char* name;
        QList<QUrl> urls;
        QString text;
        QStringList expected;  // empty: no signal
    };
    const Case cases[] = {
        {"one file", {QUrl::fromLocalFile("/music/a.mp3")}, {}, {"/music/a.mp3"}},
        {"files in drop order",
         {QUrl::fromLocalFile("/m/b b.wav"), QUrl::fromLocalFile("/m/a.mp3")},
         {},
         {"/m/b b.wav", "/m/a.mp3"}},
        {"remote urls are left out",
         {QUrl("https://example.org/x.mp3"), QUrl::fromLocalFile("/m/c.mp3")},
         {},
         {"/m/c.mp3"}},
        {"remote only", {QUrl("https://example.org/x.mp3")}, {}, {}},
        {"plain text", {}, QStringLiteral("/music/a.mp3"), {}},
    };
    button.setAcceptFileDrops(true);
    EXPECT_TRUE(button.acceptsFileDrops());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData mime;
        // Only non-empty fields are set, so the plain-text case carries no urls and the url cases
        // carry no text.
        if (!c.urls.isEmpty()) mime.setUrls(c.urls);
        if (!c.text.isEmpty()) mime.setText(c.text);
        QSignalSpy dropped(&button, &ImageButton::filesDropped);
        const bool accepted = drop(button, mime);
        if (c.expected.isEmpty()) {
            EXPECT_EQ(dropped.count(), 0);
            // When no local file remains, the button must refuse the drop, not merely stay silent.
            EXPECT_FALSE(accepted);
        } else {
            ASSERT_EQ(dropped.count(), 1);
            // The first argument of the first emission is the list of local paths in drop order,
            // with the space in "b b.wav" kept literally.
            EXPECT_EQ(dropped.at(0).at(0).toStringList(), c.expected);
            EXPECT_TRUE(accepted);
        }
    }
}

// File drops are off after construction, so the same local-file drop that FileDrops accepts emits
// nothing here.
TEST_F(ImageButtonTest, DropsAreOffByDefault) {
    EXPECT_FALSE(button.acceptsFileDrops());
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/music/a.mp3")});
    QSignalSpy dropped(&button, &ImageButton::filesDropped);
    drop(button, mime);
    EXPECT_EQ(dropped.count(), 0);
}

}  // namespace
}  // namespace kova::panels
