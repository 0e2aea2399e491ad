#pragma once

#include <QtGlobal>

#include <vector>

class QImage;

// Straight lines with smoothed edges, drawn by reading each pixel the line touches and writing
// back a blend of the line colour and the old colour. The clock picker draws its hands with it.
namespace modAALine {

// One pixel of a line as it is produced: its place and the line's weight there, 0..255.
struct AAPixel
{
    qint32 x;
    qint32 y;
    qint16 Alpha;
};

// The pixels of a line of Width from (X1, Y1) to (X2, Y2), in the order they are blended.
// Every row across the line gives a pixel, also one of weight 0; a line from a point to itself
// gives none. The end points are whole pixels; a fractional major length is cut to its whole
// steps.
std::vector<AAPixel> linePixels(double X1, double Y1, double X2, double Y2, double Width);

// Blends the pixels of linePixels into hdc, each with its weight times Opacity (0..1). Pixels
// outside the image are skipped. Color is 0xBBGGRR or a system colour.
void DrawAALine(QImage* hdc, double X1, double Y1, double X2, double Y2, quint32 Color, double Width,
                double Opacity);

// Fore over Back with weight Alpha (0 gives Back, 255 and above give Fore), each channel rounded
// halves to even. System colours are resolved first; the result is a plain 0xBBGGRR.
quint32 BlendColor(quint32 Fore, quint32 Back, qint32 Alpha);

} // namespace modAALine
