#include "widgets/WheelArrows.h"

#include "gui/WheelTurn.h"

#include <QLabel>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using testsupport::turnWheel;

namespace {

// A list beside its scroll bar, with a row on it, in a parent that counts the wheels reaching it.
struct ListBesideBar
{
    struct Parent : QWidget
    {
        int wheels = 0;
        void wheelEvent(QWheelEvent* e) override
        {
            ++wheels;
            e->accept();
        }
    };

    ListBesideBar()
    {
        parent.resize(200, 200);
        list = new QWidget(&parent);
        list->setGeometry(0, 0, 180, 200);
        row = new QLabel(QStringLiteral("row"), list);
        row->setGeometry(0, 20, 160, 20);
        bar = new QScrollBar(Qt::Vertical, list);
        bar->setGeometry(163, 0, 17, 200);
        bar->setRange(0, 100);
        bar->setSingleStep(7);
        bar->setPageStep(30);
        new WheelArrows(list, bar);
    }

    Parent parent;
    QWidget* list = nullptr;
    QLabel* row = nullptr;
    QScrollBar* bar = nullptr;
};

} // namespace

// Over the list and over a row on it the wheel moves the bar exactly as the same turns over a
// bar of the same steps do: the arrows' step per line, partial turns added up, a page at most.
TEST(WheelArrows, TheWheelOverTheListDoesWhatItDoesOverTheBar)
{
    const struct
    {
        const char* name;
        int start;
        std::vector<int> turns;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    } rows[] = {
        {"one notch down", 0, {-120}},
        {"one notch up", 50, {120}},
        {"three notches at once", 0, {-360}},
        {"half notches", 0, {-60, -60, -60}},
        {"small steps", 0, {-40, -40, -40, -40}},
        {"back before a whole notch", 20, {-90, 90}},
        {"past the end", 95, {-120, -120}},
        {"above the top", 0, {240}},
        {"with control held", 0, {-120}, Qt::ControlModifier},
    };
    for (const auto& r : rows) {
        for (const bool overRow : {false, true}) {
            ListBesideBar shown;
            ListBesideBar reference;
            shown.bar->setValue(r.start);
            reference.bar->setValue(r.start);
            for (const int turn : r.turns) {
                turnWheel(overRow ? static_cast<QWidget*>(shown.row) : shown.list, QPoint(5, 5), turn,
                          r.modifiers);
                turnWheel(reference.bar, QPoint(5, 5), turn, r.modifiers);
                EXPECT_EQ(shown.bar->value(), reference.bar->value()) << r.name << (overRow ? " (row)" : "");
            }
            EXPECT_EQ(shown.parent.wheels, 0) << r.name;
        }
    }
    // What the bar does, for the record: the desktop's lines per notch, each one arrow step.
    ListBesideBar one;
    turnWheel(one.row, QPoint(5, 5), -120);
    EXPECT_EQ(one.bar->value(), std::min(QApplication::wheelScrollLines() * 7, 30));
}

// A list that fits has its bar disabled: the wheel over it moves nothing, here or further up. A
// list without a bar leaves the wheel to its parents.
TEST(WheelArrows, AListThatFitsStaysAndOneWithoutABarPassesTheWheelOn)
{
    ListBesideBar fits;
    fits.bar->setEnabled(false);
    turnWheel(fits.row, QPoint(5, 5), -120);
    turnWheel(fits.bar, QPoint(5, 5), -120);
    EXPECT_EQ(fits.bar->value(), 0);
    EXPECT_EQ(fits.parent.wheels, 0);

    ListBesideBar none;
    none.bar->hide();
    turnWheel(none.row, QPoint(5, 5), -120);
    EXPECT_EQ(none.bar->value(), 0);
    EXPECT_EQ(none.parent.wheels, 1);
}
