/*
 * Checks an off-screen drawing surface pixel by pixel: what is drawn on it, what is copied in and
 * out, and what its colours and fonts read back. The fixture holds a surface that is not yet
 * created and a white image to copy onto. Tests call Create first, draw, then read pixels through
 * hdc() or from the target. Colours given to the surface carry red in the lowest byte, so 0x0000FF
 * comes back from the image as qRgb(255, 0, 0).
 */
#include "widgets/VirtualDC.h"
#include "TestServices.h"
#include "platform/gui/Colors.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Opaque black as QImage::pixel returns it for an RGB32 image, with the alpha byte at 0xFF; a
// plain 0 would not match.
constexpr QRgb kBlack = 0xFF000000;

class VirtualDCTest : public ::testing::Test
{
protected:
    VirtualDCTest() : target(12, 10, QImage::Format_RGB32) { target.fill(Qt::white); }

    testsupport::TestServices ts;
    VirtualDC dc;
    QImage target;
};

TEST_F(VirtualDCTest, DrawingAndPixelReadsRoundTrip)
{
    ASSERT_NE(dc.Create(nullptr, 10, 8), nullptr);
    ASSERT_TRUE(dc.IsCreated());
    EXPECT_EQ(dc.Width(), 10);
    EXPECT_EQ(dc.Height(), 8);
    const QImage& img = *dc.hdc();
    EXPECT_EQ(img.size(), QSize(10, 8));
    EXPECT_EQ(img.pixel(9, 7), kBlack);

    dc.DrawPoint(2, 3, 0x0000FF);
    EXPECT_EQ(img.pixel(2, 3), qRgb(255, 0, 0));

    // Right and bottom edges are left out of fills, rectangles and lines alike.
    dc.FillArea(1, 4, 4, 6, 0xFF0000);
    EXPECT_EQ(img.pixel(1, 4), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(3, 5), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(4, 4), kBlack);
    EXPECT_EQ(img.pixel(1, 6), kBlack);

    dc.DrawRect(5, 0, 8, 2, 0x00FF00);
    EXPECT_EQ(img.pixel(5, 0), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(7, 1), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(8, 0), kBlack);
    EXPECT_EQ(img.pixel(5, 2), kBlack);

    dc.DRAWLine(0, 7, 4, 7, 0xFFFFFF);
    EXPECT_EQ(img.pixel(0, 7), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(3, 7), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(4, 7), kBlack);

    dc.setBackColor(0x808080);
    dc.Cls();
    EXPECT_EQ(img.pixel(2, 3), qRgb(128, 128, 128));
    EXPECT_EQ(img.pixel(9, 7), qRgb(128, 128, 128));

    // Pixels off the surface are dropped without harm.
    dc.DrawPoint(-1, 100, 0);
    dc.DRAWLine(-5, -5, 20, 20, 0);
}

TEST_F(VirtualDCTest, CopiesInAndOutAndRemembersTheLastCopyOut)
{
    QImage source(4, 4, QImage::Format_RGB32);
    source.fill(Qt::red);
    source.setPixel(3, 3, qRgb(0, 0, 255));
    dc.Create(nullptr, 6, 5);
    dc.FillArea(0, 0, 6, 5, 0x00FF00);
    // Reads 2 by 2 pixels from (2, 2) of the source and writes them at (0, 0), so the blue source
    // pixel (3, 3) lands on (1, 1) and (2, 0) keeps the green fill.
    dc.CopyAreaFromHDC(&source, 2, 2, 0, 0, 2, 2);
    EXPECT_EQ(dc.hdc()->pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(dc.hdc()->pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(dc.hdc()->pixel(2, 0), qRgb(0, 255, 0));

    // Nothing is remembered yet, and a copy into the surface does not count.
    dc.CopyLastArea(&target);
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 255, 255));

    dc.CopyAreaToHDC(&target, 5, 4, 0, 0, 2, 2);
    EXPECT_EQ(target.pixel(5, 4), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(6, 5), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(7, 4), qRgb(255, 255, 255));

    QImage again(12, 10, QImage::Format_RGB32);
    again.fill(Qt::white);
    dc.CopyLastArea(&again);
    EXPECT_EQ(again.pixel(6, 5), qRgb(0, 0, 255));
    EXPECT_EQ(again.pixel(4, 4), qRgb(255, 255, 255));

    again.fill(Qt::white);
    dc.CopyEntireAreaToHDC(&again);
    // The rectangle is remembered, not its pixels: the surface turns black after the copy, and
    // CopyLastArea then brings black to the target. The remembered area is now the full 6 by 5 of
    // CopyEntireAreaToHDC, so x 6 stays white, while `again` keeps the green it was given earlier.
    dc.FillArea(0, 0, 6, 5, 0x000000);
    dc.CopyLastArea(&target);
    EXPECT_EQ(target.pixel(0, 0), kBlack);
    EXPECT_EQ(target.pixel(5, 4), kBlack);
    EXPECT_EQ(target.pixel(6, 0), qRgb(255, 255, 255));
    EXPECT_EQ(again.pixel(5, 4), qRgb(0, 255, 0));
}

TEST_F(VirtualDCTest, TheRememberedAreaOutlivesDestroyAndCreate)
{
    dc.Create(nullptr, 4, 4);
    dc.CopyAreaToHDC(&target, 1, 1, 0, 0, 2, 2);
    dc.Destroy();
    dc.Create(nullptr, 4, 4);
    // Red marks the new surface: the repeated copy reads what the surface holds now, at the place
    // and size kept from before Destroy, (1, 1) to (2, 2).
    dc.FillArea(0, 0, 4, 4, 0x0000FF);
    dc.CopyLastArea(&target);
    EXPECT_EQ(target.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(3, 3), qRgb(255, 255, 255));
}

TEST_F(VirtualDCTest, PaintWithoutTargetCopiesTheWholeSurfaceToTheParent)
{
    QImage parent(8, 8, QImage::Format_RGB32);
    parent.fill(Qt::white);
    dc.Create(&parent, 3, 2);
    dc.FillArea(0, 0, 3, 2, 0x0000FF);
    // With no target the parent receives the copy, and -1 for width and height stands for the full
    // size: 3 by 2 pixels from (4, 5) reach x 6 and y 6.
    dc.Paint(nullptr, 4, 5, -1, -1, 0, 0);
    EXPECT_EQ(parent.pixel(4, 5), qRgb(255, 0, 0));
    EXPECT_EQ(parent.pixel(6, 6), qRgb(255, 0, 0));
    EXPECT_EQ(parent.pixel(7, 6), qRgb(255, 255, 255));
    EXPECT_EQ(parent.pixel(4, 7), qRgb(255, 255, 255));
}

TEST_F(VirtualDCTest, CreateAgainReplacesTheSurfaceAndDestroyTwiceIsHarmless)
{
    dc.Create(nullptr, 4, 4);
    dc.setForeColor(0x00FF00);
    dc.Create(nullptr, 7, 3);
    EXPECT_EQ(dc.hdc()->size(), QSize(7, 3));
    EXPECT_EQ(dc.ForeColor(), 0u);
    dc.Destroy();
    dc.Destroy();
    EXPECT_FALSE(dc.IsCreated());
}

TEST_F(VirtualDCTest, ANotCreatedSurfaceDrawsNothingAndReadsNothing)
{
    dc.Create(nullptr, 4, 4);
    dc.Destroy();
    EXPECT_EQ(dc.hdc(), nullptr);
    EXPECT_EQ(dc.FontHeight(), 0);
    EXPECT_FALSE(dc.Font().has_value());
    EXPECT_FALSE(dc.FontBold());
    dc.setForeColor(0x123456);
    dc.setBackColor(0x123456);
    dc.setBackStyle(1);
    EXPECT_EQ(dc.ForeColor(), 0u);
    EXPECT_EQ(dc.BackColor(), 0u);
    EXPECT_EQ(dc.BackStyle(), 0);
    // QImage shares its data until one of the copies is written to, so this stays a snapshot even
    // if a call below draws on the target.
    const QImage before = target;
    dc.Paint(&target, 0, 0);
    dc.CopyEntireAreaToHDC(&target);
    dc.CopyLastArea(&target);
    dc.FillArea(0, 0, 4, 4, 0);
    dc.DrawPoint(0, 0, 0);
    dc.PrintText(QStringLiteral("x"), 0, 0, 4, 4, 0);
    EXPECT_EQ(target, before);
}

TEST_F(VirtualDCTest, ColoursAndBackgroundMode)
{
    dc.Create(nullptr, 2, 2);
    // The setter takes 0 or 1 and the getter gives 1 or 2, so the value read is one more than the
    // value set.
    EXPECT_EQ(dc.BackStyle(), 2);
    dc.setBackStyle(0);
    EXPECT_EQ(dc.BackStyle(), 1);
    dc.setBackStyle(1);
    EXPECT_EQ(dc.BackStyle(), 2);
    // A system colour is stored as the colour it names.
    dc.setForeColor(0x80000012);
    EXPECT_EQ(dc.ForeColor(), platform::refFromColor(QGuiApplication::palette().color(QPalette::ButtonText)));
    dc.setBackColor(0x80000005);
    EXPECT_EQ(dc.BackColor(), platform::refFromColor(QGuiApplication::palette().color(QPalette::Base)));
}

TEST_F(VirtualDCTest, AWindowParentLendsItsColours)
{
    QWidget parent;
    QPalette pal = parent.palette();
    pal.setColor(QPalette::Window, QColor(0x10, 0x20, 0x30));
    pal.setColor(QPalette::WindowText, QColor(0x40, 0x50, 0x60));
    parent.setPalette(pal);
    dc.Create(&parent, 3, 3);
    // Create takes the colours from the parent's palette. Red is the lowest byte, so (0x10, 0x20,
    // 0x30) reads as 0x302010.
    EXPECT_EQ(dc.BackColor(), 0x302010u);
    EXPECT_EQ(dc.ForeColor(), 0x605040u);
    dc.Cls();
    EXPECT_EQ(dc.hdc()->pixel(1, 1), qRgb(0x10, 0x20, 0x30));
}

TEST_F(VirtualDCTest, FontSizesAreWholePointsAtNinetySixDotsPerInch)
{
    dc.Create(nullptr, 2, 2);
    const struct
    {
        double points;
        int cellHeight;
        double readBack;
    } rows[] = {{9.75, 13, 9.75}, {8.25, 11, 8.25}, {8.5, 11, 8.25}, {12, 16, 12}};
    // The size is kept in whole pixels at 96 per inch: 8.5 points are 8.5 * 96 / 72 = 11.33, which
    // becomes 11 pixels, and 11 * 72 / 96 reads back as 8.25.
    for (const auto& row : rows) {
        StdFontDesc f;
        f.Name = QStringLiteral("Arial");
        f.Size = row.points;
        f.Weight = 700;
        dc.setFont(f);
        EXPECT_EQ(dc.FontHeight(), row.cellHeight) << row.points;
        const std::optional<StdFontDesc> back = dc.Font();
        ASSERT_TRUE(back.has_value());
        EXPECT_DOUBLE_EQ(back->Size, row.readBack) << row.points;
        EXPECT_EQ(back->Name, QStringLiteral("Liberation Sans"));
        EXPECT_TRUE(back->Bold);
    }
    // Changing one property keeps the rest: bold and the 16 pixels of the last row's 12 points
    // stay.
    dc.setFontItalic(true);
    EXPECT_TRUE(dc.FontItalic());
    EXPECT_TRUE(dc.FontBold());
    EXPECT_EQ(dc.FontHeight(), 16);
}

TEST_F(VirtualDCTest, TextIsDrawnInTheForeColour)
{
    dc.Create(nullptr, 40, 20);
    dc.setBackColor(0xFFFFFF);
    dc.Cls();
    dc.setForeColor(0x0000FF);
    dc.setBackStyle(0);
    dc.PrintText(QStringLiteral("WW"), 0, 0, 40, 20, VirtualDC::DT_SINGLELINE);
    // Smoothed glyph edges blend red with the white ground, so pixels count by threshold and not
    // by exact match. White has full red as well; the green limit keeps it out.
    int red = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            red += qRed(dc.hdc()->pixel(x, y)) > 200 && qGreen(dc.hdc()->pixel(x, y)) < 100;
    EXPECT_GT(red, 5);
}

TEST_F(VirtualDCTest, LoadPictureCopiesWhatFitsAndIgnoresAlpha)
{
    QImage picture(6, 2, QImage::Format_ARGB32);
    picture.fill(qRgba(0x11, 0x22, 0x33, 0x80));
    picture.setPixel(3, 1, qRgba(0xAA, 0xBB, 0xCC, 0));
    dc.Create(nullptr, 4, 4);
    // The 6 by 2 picture is cut to the 4 columns that fit, and rows 2 and 3 stay black. Pixel (3,
    // 1) has alpha 0 and still arrives in its full colour.
    dc.LoadPicture(picture);
    EXPECT_EQ(dc.hdc()->pixel(0, 0), qRgb(0x11, 0x22, 0x33));
    EXPECT_EQ(dc.hdc()->pixel(3, 1), qRgb(0xAA, 0xBB, 0xCC));
    EXPECT_EQ(dc.hdc()->pixel(0, 2), kBlack);
    EXPECT_EQ(dc.hdc()->size(), QSize(4, 4));
}

// A window shows a surface by copying it while it paints.
class SurfaceWindow : public QWidget
{
public:
    VirtualDC* surface = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (surface)
            surface->CopyEntireAreaToHDC(this);
    }
};

TEST_F(VirtualDCTest, AWindowShowsTheSurfaceInItsPaint)
{
    SurfaceWindow w;
    w.resize(10, 10);
    dc.Create(&w, 10, 10);
    dc.FillArea(0, 0, 10, 10, 0x00FF00);
    dc.DrawPoint(4, 6, 0x0000FF);
    w.surface = &dc;
    // grab() renders the window through paintEvent, the place where Qt allows painting on a
    // widget.
    const QImage shown = w.grab().toImage();
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(shown.pixel(4, 6), qRgb(255, 0, 0));
}

} // namespace
