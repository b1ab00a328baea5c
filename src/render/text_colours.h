#pragma once
// The colours text is drawn in, whatever the system palette. The windows were designed for a
// light palette, with black text on the button face; on a dark one (a dark or high-contrast
// colour scheme) black would vanish into the background, so there the palette's own text
// colours are used, and the few colours of the design itself (the price colours, the gauge's
// navy) give way where they would not stand out from what is behind them. On a light palette
// every colour is the design's.

#include <QColor>
#include <QPalette>

enum class TPaletteTone { Light, Dark };

// Light when the window colour is lighter than the window's text colour, as in the default
// palettes; dark otherwise.
TPaletteTone ToneOf(const QPalette &palette);

// `palette` with the design's black text (window text, text and button text, in every colour
// group) when it is light; unchanged when it is dark. Every window calls it on its palette.
QPalette WithDesignText(QPalette palette);

// The WCAG 2 relative luminance of `colour` (0 black .. 1 white), and the contrast ratio of
// two colours (1 .. 21), the lighter one's luminance + 0.05 over the darker one's.
double RelativeLuminance(const QColor &colour);
double ContrastRatio(const QColor &a, const QColor &b);

// The contrast WCAG 2 AA asks of ordinary text against its background.
constexpr double kReadableContrast = 4.5;

// `colour` when it contrasts with `background` by at least `ratio`; otherwise the nearest
// colour on its way to white or black (whichever stands out more from the background) that
// does, so a coloured text keeps its hue as far as it can.
QColor ReadableOn(const QColor &colour, const QColor &background, double ratio = kReadableContrast);
