// The captions sweep that every window's test runs: what it reports on a small window.

#include "gui/CaptionSweep.h"

#include "TestServices.h"
#include "widgets/DesignFont.h"
#include "widgets/wbButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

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

    testsupport::TestServices ts;
    QWidget window;
};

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
    window.show();
    EXPECT_EQ(testsupport::sweepCaptions(&window, {{{box, "32767"}}, {}, {}}), 5);
}

TEST_F(CaptionSweepTest, EachKindOfFaultIsReported)
{
    struct Row
    {
        const char* name;
        std::function<void(QWidget&, testsupport::CaptionSweepOptions&)> build;
        const char* reported;
    };
    const Row rows[] = {
        {"a cut label",
         [](QWidget& w, auto&) { (new QLabel("Very important:", &w))->setGeometry(4, 4, 30, 16); },
         "text cut"},
        {"a wrapped label cut at the bottom",
         [](QWidget& w, auto&) {
             auto* l = new QLabel("The reminder will be activated on the selected date.", &w);
             l->setWordWrap(true);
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
        {"a label out of its parent",
         [](QWidget& w, auto&) { (new QLabel("Example:", &w))->setGeometry(280, 4, 60, 16); },
         "out of its parent"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QWidget w(&window);
        w.setGeometry(0, 0, 300, 200);
        testsupport::CaptionSweepOptions o;
        r.build(w, o);
        window.show();
        EXPECT_NONFATAL_FAILURE(testsupport::sweepCaptions(&w, o), r.reported);
    }
}

TEST_F(CaptionSweepTest, OverlapsByDesignAndSkippedControlsPass)
{
    QLabel* a = label("Every", QRect(4, 4, 60, 16));
    QLabel* b = label("day(s)", QRect(30, 4, 60, 16));
    QLabel* cut = label("A title longer than its place", QRect(4, 40, 40, 16));
    window.show();
    testsupport::CaptionSweepOptions o;
    o.overlapsByDesign = {{b, a}};
    o.skip = [cut](const QWidget* w) { return w == cut; };
    testsupport::sweepCaptions(&window, o);
}

} // namespace
