#pragma once
// Box-filter resampling of icons, one axis after the other (rows first, then columns).

#include <QImage>

// A width x height, 24-bit (Format_RGB888) copy of `source`. Along an axis that shrinks, a
// target pixel is the area-weighted mean of the source pixels it covers (partly covered pixels
// count by the part covered), rounded to nearest; along an axis that grows, it is the source
// pixel under its centre. The two passes keep exact sums, so the result is the exact 2-D box
// mean. Alpha is ignored: every pixel keeps its stored colour. A null source, a size below 1,
// or memory that runs out on the way gives a null image.
QImage BoxResample(const QImage &source, int width, int height);
