#include "render/fonts.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

// The stand-ins must really be found: a missing font package silently falls back to another
// face with other widths, which moves every text of the rows.
TEST(Fonts, StandInsResolve)
{
    InstallFontSubstitutes();
    const QFontInfo arial(ArialFont());
    EXPECT_EQ(arial.family(), "Liberation Sans");
    EXPECT_FALSE(arial.bold());
    EXPECT_TRUE(QFontInfo(ArialFont(true)).bold());

    const QFontInfo terminal(TerminalFont());
    EXPECT_EQ(terminal.family(), "DejaVu Sans Mono");
    EXPECT_TRUE(terminal.fixedPitch());
    EXPECT_TRUE(terminal.bold());
}

} // namespace
