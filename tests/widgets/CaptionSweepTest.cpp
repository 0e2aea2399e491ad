// The captions sweep that every window's test runs: what it reports on a small window.

#include "gui/CaptionSweep.h"

#include "TestServices.h"
#include "widgets/CoolTab.h"
#include "widgets/DesignFont.h"
#include "widgets/WholeLines.h"
#include "widgets/wbButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// A 16 by 16 picture inked only in its bottom right quarter.
QPixmap inkedCorner()
{
    // The format needs an alpha channel, since the sweep tells ink from background by
    // transparency. A new QImage holds undefined pixels, so it is filled before the ink is drawn.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Both loops run from 8 to 15, which makes 64 of the 256 pixels opaque.
    for (int y = 8; y < 16; ++y)
        for (int x = 8; x < 16; ++x)
            image.setPixel(x, y, qRgb(20, 110, 30));
    return QPixmap::fromImage(image);
}

// Gives each test an empty 300 by 200 window. The controls are made as its children, so they take
// its font and are deleted with it.
class CaptionSweepTest : public ::testing::Test
{
protected:
    CaptionSweepTest()
    {
        window.setFont(widgets::designFont());
        window.resize(300, 200);
    }
    QLabel* label(const QString& text, const QRect& place)
    {
        auto* l = new QLabel(text, &window);
        l->setGeometry(place);
        return l;
    }

    // Declared before the window, so the services are still there while the window and its
    // controls are destroyed.
    testsupport::TestServices ts;
    QWidget window;
};

// The passing case: one window with a control of each kind, none of them at fault. The count is
// pinned as well, because a sweep that silently passed over a control would report no fault
// either.
TEST_F(CaptionSweepTest, ControlsThatFitAndStandApartPass)
{
    label("Title:", QRect(4, 4, 60, 16));
    auto* wrapped = label("A longer text that wraps onto a second line", QRect(4, 30, 120, 40));
    wrapped->setWordWrap(true);
    (new QRadioButton("Yes", &window))->setGeometry(4, 80, 80, 18);
    auto* b = new wbButton(&window);
    b->setGeometry(200, 4, 60, 21);
    b->setCaption("Ok");
    auto* box = new QLineEdit(&window);
    box->setGeometry(4, 110, 80, 21);
    // A picture whose transparent corner lies over the box: only its ink counts.
    auto* picture = new QLabel(&window);
    // The picture covers x 78 to 93 and the box ends at x 83, so the rectangles overlap. The ink
    // starts at 78 + 8 = 86, clear of the box.
    picture->setGeometry(78, 104, 16, 16);
    picture->setPixmap(inkedCorner());
    // A box of whole lines, its text taller than the box.
    auto* lines = new widgets::WholeLinesBox(&window, QMargins(4, 4, 4, 0));
    // The same height of 49 makes a plain text box fail in the next test. Here no line may be cut
    // although the five lines do not fit.
    lines->setGeometry(150, 110, 120, 49);
    lines->setPlainText("One\nTwo\nThree\nFour\nFive");
    window.show();
    // The line edit is empty, so the sweep has to be told the longest value it must be able to
    // show.
    testsupport::CaptionSweepOptions o{{{box, "32767"}}, {}, {}};
    o.wholeLines = {lines};
    EXPECT_EQ(testsupport::sweepCaptions(&window, o), 6);
}

// Each row builds one fault in a window of its own and names a part of the message the sweep must
// give for it.
TEST_F(CaptionSweepTest, EachKindOfFaultIsReported)
{
    struct Row
    {
        const char* name;
        // Gets the options too, because some faults are only looked for in controls that the
        // options name.
        std::function<void(QWidget&, testsupport::CaptionSweepOptions&)> build;
        const char* reported;
    };
    // In the last row the label runs from x 280 to 339 in a parent 300 wide.
    const Row rows[] = {
        {"a cut label",
         [](QWidget& w, auto&) { (new QLabel("Very important:", &w))->setGeometry(4, 4, 30, 16); },
         "text cut"},
        {"a wrapped label cut at the bottom",
         [](QWidget& w, auto&) {
             auto* l = new QLabel("The reminder will be activated on the selected date.", &w);
             l->setWordWrap(true);
             // Wide enough to wrap, but 16 pixels high, which leaves no room for a second line.
             l->setGeometry(4, 4, 90, 16);
         },
         "wrapped text cut"},
        {"a cut option caption",
         [](QWidget& w, auto&) {
             (new QRadioButton("Minimize running applications", &w))->setGeometry(4, 4, 60, 18);
         },
         "caption cut"},
        {"a cut button caption",
         [](QWidget& w, auto&) {
             auto* b = new wbButton(&w);
             b->setGeometry(4, 4, 20, 21);
             b->setCaption("Cancel");
         },
         "caption cut"},
        {"a box too narrow for its value",
         [](QWidget& w, testsupport::CaptionSweepOptions& o) {
             auto* e = new QLineEdit(&w);
             e->setGeometry(4, 4, 21, 13);
             o.longestValues.push_back({e, "32767"});
         },
         "does not fit"},
        {"labels over each other",
         [](QWidget& w, auto&) {
             (new QLabel("Every", &w))->setGeometry(4, 4, 60, 16);
             (new QLabel("day(s)", &w))->setGeometry(30, 4, 60, 16);
         },
         "overlap"},
        {"a picture's ink under a box",
         [](QWidget& w, auto&) {
             (new QLineEdit(&w))->setGeometry(4, 4, 80, 21);
             auto* picture = new QLabel(&w);
             picture->setGeometry(70, 4, 16, 16);
             picture->setPixmap(inkedCorner());
             // The label becomes 20 high, so this alignment moves the 16 pixel picture down by 4.
             // The ink then covers x 78 to 85 and y 16 to 23, and meets the box, which reaches x
             // 83 and y 24.
             picture->setAlignment(Qt::AlignRight | Qt::AlignBottom);
             picture->resize(16, 20);
         },
         "overlap"},
        {"a tab caption touching the tab's edges",
         [](QWidget& w, auto&) {
             auto* strip = new CoolTab(&w);
             strip->setGeometry(4, 4, 200, 21);
             // A given width is kept as it is, and 36 is less than the 42 pixels that "Sound" gets
             // when it is sized to its caption.
             strip->setTabs("80;Date Setup;36;Sound");
         },
         "touching its edges"},
        {"a box whose bottom cuts a line",
         [](QWidget& w, testsupport::CaptionSweepOptions& o) {
             auto* box = new QPlainTextEdit(&w);
             box->setFrameShape(QFrame::NoFrame);
             box->setGeometry(4, 4, 120, 49);
             box->setPlainText("One\nTwo\nThree\nFour");
             o.wholeLines.push_back(box);
         },
         "a line cut by the bottom"},
        {"a label out of its parent",
         [](QWidget& w, auto&) { (new QLabel("Example:", &w))->setGeometry(280, 4, 60, 16); },
         "out of its parent"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new child window for each row, deleted with its controls at the end of the round, so
        // that one row's fault is not reported in the next.
        QWidget w(&window);
        w.setGeometry(0, 0, 300, 200);
        testsupport::CaptionSweepOptions o;
        r.build(w, o);
        window.show();
        // A child made after its parent was shown stays hidden until it is shown itself, which is
        // the case from the second row on.
        w.show();
        // The macro passes only if the sweep raises exactly one non-fatal failure and its message
        // contains the text, so a row must not cause a second fault by accident.
        EXPECT_NONFATAL_FAILURE(testsupport::sweepCaptions(&w, o), r.reported);
    }
}

TEST_F(CaptionSweepTest, OverlapsByDesignAndSkippedControlsPass)
{
    // These two labels stand exactly where the table above has an overlap reported.
    QLabel* a = label("Every", QRect(4, 4, 60, 16));
    QLabel* b = label("day(s)", QRect(30, 4, 60, 16));
    QLabel* cut = label("A title longer than its place", QRect(4, 40, 40, 16));
    window.show();
    testsupport::CaptionSweepOptions o;
    o.overlapsByDesign = {{b, a}};
    // Chooses by address, so only this one label is left out.
    o.skip = [cut](const QWidget* w) { return w == cut; };
    // Nothing is compared here: a fault found by the sweep fails the test by itself.
    testsupport::sweepCaptions(&window, o);
}

} // namespace
