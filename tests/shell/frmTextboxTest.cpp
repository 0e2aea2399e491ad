#include "TestServices.h"

#include "gui/CaptionSweep.h"
#include "platform/Geometry.h"
#include "shell/MainForm.h"
#include "shell/Settings.h"
#include "shell/clsRegistryAccess.h"
#include "shell/frmTextbox.h"
#include "widgets/wbButton.h"

#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using platform::kTwipsPerPixel;

class TextboxTest : public ::testing::Test
{
protected:
    TextboxTest() { Settings::resetSettings(); }
    ~TextboxTest() override { frmTextbox::Unload(); }

    frmTextbox& box() { return frmTextbox::instance(); }

    void showBox()
    {
        box().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box()));
    }

    void clickText(QPoint at = QPoint(30, 6))
    {
        QTest::mouseClick(box().Text1->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    testsupport::TestServices ts;
};

TEST_F(TextboxTest, ItsControlsStandApart)
{
    showBox();
    testsupport::sweepCaptions(&box());
}

TEST_F(TextboxTest, LoadsHiddenAsATopmostToolWindowWithTheInitialText)
{
    frmTextbox& w = box();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Textbox"));
    EXPECT_EQ(w.windowType(), Qt::Tool); // a small caption and no taskbar button
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(w.size(), QSize(250, 97));
    EXPECT_EQ(w.Text1->geometry(), QRect(1, 1, 248, 95));
    EXPECT_EQ(w.Shape1, QRect(0, 0, 250, 97));
    EXPECT_EQ(w.Text1->toPlainText(),
              QStringLiteral("This textbox will stay on top of other windows\nClick to change the text\n"));
    EXPECT_EQ(w.Text1->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(w.Text1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(w.Text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(w.Text1->frameShape(), QFrame::NoFrame);

    showBox();
    ASSERT_NE(w.windowHandle(), nullptr);
    EXPECT_TRUE(w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    // Shape1's grey frame around the text box.
    const QImage image = w.grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(image.pixelColor(249, 50), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(image.pixelColor(120, 96), QColor(0x80, 0x80, 0x80));
}

// The toolbar's "Open Textbox" button shows a hidden text box and hides a visible one; the user's
// close only hides it, and the text typed before is there when it comes back.
TEST_F(TextboxTest, ToolbarButtonTogglesAndCloseBoxOnlyHides)
{
    MainForm toolbar;
    toolbar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&toolbar));
    const QPoint centre = toolbar.wbButton4->rect().center();

    QTest::mouseClick(toolbar.wbButton4, Qt::LeftButton, Qt::NoModifier, centre);
    ASSERT_NE(frmTextbox::loaded(), nullptr);
    frmTextbox* w = frmTextbox::loaded();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->Text1->setPlainText(QStringLiteral("call the garage"));

    QTest::mouseClick(toolbar.wbButton4, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_FALSE(w->isVisible());
    QTest::mouseClick(toolbar.wbButton4, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_TRUE(w->isVisible());

    // The close box: the window system's close request.
    ASSERT_NE(w->windowHandle(), nullptr);
    w->windowHandle()->close();
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(frmTextbox::loaded(), w); // still loaded, not a new window

    QTest::mouseClick(toolbar.wbButton4, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Text1->toPlainText(), QStringLiteral("call the garage"));
}

// A close from the program (its end) is not refused.
TEST_F(TextboxTest, ProgramCloseIsAccepted)
{
    showBox();
    EXPECT_TRUE(box().close());
    EXPECT_FALSE(box().isVisible());
}

TEST_F(TextboxTest, FirstClickSelectsTheInitialTextAndLaterClicksPlaceTheCaret)
{
    showBox();
    QPlainTextEdit* text = box().Text1;

    clickText();
    EXPECT_EQ(box().FirstClickDone, 1);
    EXPECT_EQ(text->textCursor().selectionStart(), 0);
    EXPECT_EQ(text->textCursor().selectionEnd(), 72); // all of it: the text is shorter than 100
    QTest::keyClicks(text, QStringLiteral("Buy milk"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Buy milk"));

    text->setPlainText(QStringLiteral("a longer note\nwith two lines"));
    clickText();
    EXPECT_FALSE(text->textCursor().hasSelection());
    EXPECT_EQ(text->toPlainText(), QStringLiteral("a longer note\nwith two lines"));
}

TEST_F(TextboxTest, FirstClickSelectsAtMostAHundredCharacters)
{
    showBox();
    box().Text1->setPlainText(QString(150, QLatin1Char('x')));
    clickText();
    EXPECT_EQ(box().Text1->textCursor().selectionStart(), 0);
    EXPECT_EQ(box().Text1->textCursor().selectionEnd(), 100);
}

// A window that stays hidden has no editor; the first show makes it in the window's layout of
// that moment, and the stored place works without it.
TEST_F(TextboxTest, TheEditorIsMadeOnTheFirstShowInTheCurrentLayout)
{
    frmTextbox& w = box();
    w.placeFromSettings();
    w.resize(300, 200);
    EXPECT_FALSE(w.Text1.created());
    EXPECT_TRUE(w.findChildren<QPlainTextEdit*>().isEmpty());
    EXPECT_EQ(frmTextbox::settingsTopLeft(), w.pos());

    showBox();
    ASSERT_TRUE(w.Text1.created());
    EXPECT_EQ(w.findChildren<QPlainTextEdit*>().size(), 1);
    EXPECT_TRUE(w.Text1->isVisible());
    EXPECT_EQ(w.Text1->geometry(), QRect(1, 1, 298, 198));
    EXPECT_EQ(w.Text1->toPlainText(), frmTextbox::initialText());
}

// The contents follow the window only while both inner sides are larger than 70 pixels.
TEST_F(TextboxTest, ResizeLaysOutOnlyAboveSeventyPixels)
{
    struct Row
    {
        const char* name;
        QSize size;
        QRect text; // Text1 afterwards, from a 300 by 200 layout
    };
    const Row rows[] = {
        {"larger", {400, 150}, {1, 1, 398, 148}},
        {"71 by 71 still follows", {71, 71}, {1, 1, 69, 69}},
        {"60 high keeps the old layout", {300, 60}, {1, 1, 298, 198}},
        {"70 wide keeps the old layout", {70, 150}, {1, 1, 298, 198}},
    };
    showBox();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        box().resize(300, 200);
        ASSERT_EQ(box().Text1->geometry(), QRect(1, 1, 298, 198));
        box().resize(row.size);
        EXPECT_EQ(box().Text1->geometry(), row.text);
        EXPECT_EQ(box().Shape1, QRect(QPoint(0, 0), row.text.size() + QSize(2, 2)));
    }
}

// Start-up places the window from the settings (the default left puts its right edge on the
// screen's right edge); exit writes its place back, and the next run finds it there.
TEST_F(TextboxTest, PlaceComesFromTheSettingsAndGoesBackIntoThem)
{
    // Not loaded: the stored place goes back as it came.
    Settings::Global_Config_Textbox_Left = 60 * kTwipsPerPixel;
    Settings::Global_Config_Textbox_Top = 70 * kTwipsPerPixel;
    EXPECT_EQ(frmTextbox::settingsTopLeft(), QPoint(60, 70));
    EXPECT_EQ(frmTextbox::loaded(), nullptr);

    const auto load = [] {
        Settings::Load_Configuration(1024, [] { return frmTextbox::instance().outerWidth(); });
        frmTextbox::instance().placeFromSettings();
    };
    load();
    EXPECT_EQ(Settings::Global_Config_Textbox_Left, (1024 - 250) * kTwipsPerPixel);
    EXPECT_EQ(Settings::Global_Config_Textbox_Top, 30 * kTwipsPerPixel);
    EXPECT_EQ(box().pos(), QPoint(774, 30));
    EXPECT_FALSE(box().isVisible());

    showBox();
    box().move(123, 456);
    Settings::Save_Configuration(QRect(10, 0, 333, 20), frmTextbox::settingsTopLeft());
    clsRegistryAccess reg;
    const QString key = QLatin1String(Settings::kUserKey);
    EXPECT_EQ(reg.ReadDWORD(key, QStringLiteral("Global_Config_Textbox_Left"), -1), 123 * kTwipsPerPixel);
    EXPECT_EQ(reg.ReadDWORD(key, QStringLiteral("Global_Config_Textbox_Top"), -1), 456 * kTwipsPerPixel);

    // The next run: a new window in the stored place, with the initial text again.
    box().Text1->setPlainText(QStringLiteral("gone at exit"));
    frmTextbox::Unload();
    Settings::resetSettings();
    load();
    EXPECT_EQ(box().pos(), QPoint(123, 456));
    EXPECT_EQ(box().Text1->toPlainText(), frmTextbox::initialText());
    EXPECT_EQ(box().FirstClickDone, 0);
}

// A place saved on a larger screen, or on one that went away, brings the window back inside the
// screen, and that place is the one saved at exit; a place the screen shows its title bar at stays.
TEST_F(TextboxTest, APlaceSavedOffTheScreenComesBackInsideIt)
{
    ts.screens.geometry = QRect(0, 0, 1600, 900);
    const struct
    {
        const char* name;
        QPoint saved;
        QPoint expected;
    } rows[] = {
        {"a left of 2500 pixels", QPoint(2500, 300), QPoint(1600 - 250, 300)},
        {"below the screen, left of it", QPoint(-900, 1200), QPoint(0, 900 - 97)},
        {"partly off at the right, its title bar shown", QPoint(1500, 300), QPoint(1500, 300)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Settings::Global_Config_Textbox_Left = row.saved.x() * kTwipsPerPixel;
        Settings::Global_Config_Textbox_Top = row.saved.y() * kTwipsPerPixel;
        box().placeFromSettings();
        EXPECT_EQ(box().pos(), row.expected);
        EXPECT_EQ(frmTextbox::settingsTopLeft(), row.expected);
        frmTextbox::Unload();
    }
}

} // namespace
