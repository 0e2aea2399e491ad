/*
 * A line is turned into weighted pixels first and blended into the image afterwards. linePixels
 * walks the longer (major) axis one pixel at a time and averages four samples of the line's
 * position on the other (minor) axis into a weight for each row across it. DrawAALine scales those
 * weights by the opacity and passes each pixel inside the image through BlendColor. Nothing is
 * kept between calls.
 */
#include "widgets/modAALine.h"

#include "platform/Geometry.h"
#include "platform/gui/Colors.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>

namespace modAALine {

namespace {

using platform::roundHalfEven;

// Samples per pixel step along the major axis.
constexpr int kSamples = 4;

// Coverage of one sample in row n across the line (rows T, T - 1, ..., 0, -1).
double coverage(int n, int T, double v, int base, bool crossed, double Width)
{
    // For an uncrossed sample the bottom row gets what is left of its pixel and row T the part
    // that spills over: at v = 5.25 and Width 1, row 0 gets 0.75 and row 1 gets 0.25.
    const double frac = v - std::floor(v);
    if (n == T)
        return crossed ? 0.0 : std::min(v - base, Width);
    if (n == 0) {
        if (crossed)
            return Width >= 1 ? 1.0 : Width;
        return std::min(1.0 - frac, Width);
    }
    if (n == -1)
        return crossed ? std::min(1.0 - frac, Width) : 0.0;
    return 1.0;
}

// Going through a colour and back resolves a system colour to its plain 0xBBGGRR value.
quint32 plainRef(quint32 ref)
{
    return platform::refFromColor(platform::colorFromRef(ref));
}

} // namespace

std::vector<AAPixel> linePixels(double X1, double Y1, double X2, double Y2, double Width)
{
    std::vector<AAPixel> out;
    if (X1 == X2 && Y1 == Y2)
        return out;

    // A line at exactly 45 degrees is x-major.
    const bool steep = std::abs(Y1 - Y2) > std::abs(X1 - X2);
    double majA = steep ? Y1 : X1, minA = steep ? X1 : Y1;
    double majB = steep ? Y2 : X2, minB = steep ? X2 : Y2;
    // Both pairs are swapped together, so a line gives the same pixels in the same order whichever
    // end comes first.
    if (majB < majA) {
        std::swap(majA, majB);
        std::swap(minA, minB);
    }
    const double majStart = majA, minStart = minA, minEnd = minB;
    // A major length below 1 counts as 1, so even a very short line takes one step. As the major
    // difference is the larger one, the slope stays within 0..1.
    const double length = std::max(majB - majStart, 1.0);
    const int steps = static_cast<int>(std::floor(length));
    const double slope = std::abs(minStart - minEnd) / length;
    const bool decreasing = minStart > minEnd;
    // The sample with the largest minor coordinate gives the base row.
    const int reference = decreasing || minStart == minEnd ? 0 : kSamples - 1;
    // The 0.001 keeps a whole width from gaining a row: Width 1 gives T = 1 and Width 2 gives T =
    // 2.
    const int T = static_cast<int>(std::floor(Width - 0.001)) + 1;
    const int shift = static_cast<int>(std::floor(Width / 2));

    out.reserve(size_t(steps + 1) * size_t(T + 2));
    // Both ends are included. From (0, 0) to (4, 2) with Width 1, step 0 samples 0, 0.125, 0.25
    // and 0.375: row 1 sums to 0.75 and gets weight 48, row 0 sums to 3.25 and gets 207, row -1
    // gets 0.
    for (int g = 0; g <= steps; ++g) {
        std::array<double, kSamples> v{};
        for (int i = 0; i < kSamples; ++i) {
            const double along = g + i * 0.25;
            v[i] = decreasing ? minStart - along * slope : minStart + along * slope;
        }
        const int base = static_cast<int>(std::floor(v[reference]));
        std::array<bool, kSamples> crossed{};
        // The slope is at most 1 and the samples span 0.75 of a step, so a crossed sample lies
        // exactly one row below base.
        for (int i = 0; i < kSamples; ++i)
            crossed[i] = std::floor(v[i]) < base;

        const int major = static_cast<int>(std::floor(majStart + g));
        for (int n = T; n >= -1; --n) {
            double sum = 0;
            for (int i = 0; i < kSamples; ++i)
                sum += coverage(n, T, v[i], base, crossed[i], Width);
            const int minor = base + n - shift;
            const auto alpha = static_cast<qint16>(roundHalfEven(sum * 255 / kSamples));
            out.push_back(steep ? AAPixel{minor, major, alpha} : AAPixel{major, minor, alpha});
        }
    }
    return out;
}

void DrawAALine(QImage* hdc, double X1, double Y1, double X2, double Y2, quint32 Color, double Width,
                double Opacity)
{
    if (!hdc || hdc->isNull())
        return;
    const quint32 fore = plainRef(Color);
    for (const AAPixel& p : linePixels(X1, Y1, X2, Y2, Width)) {
        if (!hdc->valid(p.x, p.y))
            continue;
        const QRgb old = hdc->pixel(p.x, p.y);
        // QRgb keeps red in the high byte and the blend expects it in the low one, so the channels
        // are reordered here and again when writing.
        const quint32 back = quint32(qRed(old)) | (quint32(qGreen(old)) << 8) | (quint32(qBlue(old)) << 16);
        const quint32 c = BlendColor(fore, back, roundHalfEven(p.Alpha * Opacity));
        hdc->setPixel(p.x, p.y, qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
    }
}

quint32 BlendColor(quint32 Fore, quint32 Back, qint32 Alpha)
{
    const quint32 fore = plainRef(Fore);
    const quint32 back = plainRef(Back);
    // Only the upper end is limited here; a negative weight is dealt with per channel below.
    const qint32 a = std::min(Alpha, qint32(255));
    quint32 result = 0;
    for (int shiftBits = 0; shiftBits <= 16; shiftBits += 8) {
        const int f = int((fore >> shiftBits) & 0xFF);
        const int b = int((back >> shiftBits) & 0xFF);
        // Fore 0 over Back 255 with weight 48 gives 255 * 207 / 255 = 207.
        int c = roundHalfEven((double(a) * f + double(b) * (255 - a)) / 255.0);
        // Only a negative weight leaves the byte range; the channel then keeps Fore.
        if (c < 0 || c > 255)
            c = f;
        result |= quint32(c) << shiftBits;
    }
    return result;
}

} // namespace modAALine
