/*
 * Decides whether a palette is light or dark and adjusts text colours to stay legible. Both rest
 * on relative luminance: ToneOf compares two luminances, while ReadableOn tests candidate colours
 * through ContrastRatio.
 */
#include "render/text_colours.h"

#include <algorithm>
#include <cmath>

namespace {

// Undoes the sRGB encoding of a 0..255 channel, since luminance weights apply only to linear
// light.
double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

QColor Mix(const QColor &from, const QColor &to, double amount)
{
    // Rounds to nearest: 200 towards 255 by 0.05 is 202.75, giving 203.
    const auto mix = [amount](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * amount)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

} // namespace

TPaletteTone ToneOf(const QPalette &palette)
{
    // Equal luminances count as light.
    return RelativeLuminance(palette.color(QPalette::Window)) >= RelativeLuminance(palette.color(QPalette::WindowText))
               ? TPaletteTone::Light
               : TPaletteTone::Dark;
}

QPalette WithDesignText(QPalette palette)
{
    if (ToneOf(palette) == TPaletteTone::Dark)
        return palette;
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, Qt::black);
    return palette;
}

double RelativeLuminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.red()) + 0.7152 * Linear(rgb.green()) + 0.0722 * Linear(rgb.blue());
}

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor &colour, const QColor &background, double ratio)
{
    if (ContrastRatio(colour, background) >= ratio)
        return colour;
    const QColor target =
        ContrastRatio(Qt::white, background) >= ContrastRatio(Qt::black, background) ? QColor(Qt::white) : QColor(Qt::black);
    // The first step along the way that reaches the ratio.
    for (int step = 1; step <= 20; ++step) {
        // Moves in twentieths from the original colour, so the last step is the target itself.
        const QColor mixed = Mix(colour, target, step / 20.0);
        if (ContrastRatio(mixed, background) >= ratio)
            return mixed;
    }
    // Reached only when even the target misses the ratio; black or white always manages about
    // 4.58, so 4.5 succeeds but 5.5 may not.
    return target;
}
