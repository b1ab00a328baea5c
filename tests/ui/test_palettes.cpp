// The windows in the system's colours: on the default light palette the design's black text,
// and on a dark and on a high-contrast-black palette every text readable, at a WCAG 2 AA
// contrast of 4.5:1 or more against what is behind it (measured as support/contrast.h says).

#include "support/contrast.h"

namespace {

QPalette DarkPalette()
{
    QPalette p;
    const QColor text(0xf0, 0xf0, 0xf0), grey(0xa0, 0xa0, 0xa0);
    for (auto [role, colour] : std::initializer_list<std::pair<QPalette::ColorRole, QColor>>{
             {QPalette::Window, QColor(0x2d, 0x2d, 0x2d)}, {QPalette::WindowText, text},
             {QPalette::Base, QColor(0x1e, 0x1e, 0x1e)}, {QPalette::AlternateBase, QColor(0x26, 0x26, 0x26)},
             {QPalette::Text, text}, {QPalette::Button, QColor(0x3c, 0x3c, 0x3c)}, {QPalette::ButtonText, text},
             {QPalette::BrightText, Qt::white}, {QPalette::Highlight, QColor(0x00, 0x63, 0xb1)},
             {QPalette::HighlightedText, Qt::white}, {QPalette::Light, QColor(0x5a, 0x5a, 0x5a)},
             {QPalette::Midlight, QColor(0x48, 0x48, 0x48)}, {QPalette::Mid, QColor(0x30, 0x30, 0x30)},
             {QPalette::Dark, QColor(0x1a, 0x1a, 0x1a)}, {QPalette::Shadow, Qt::black},
             {QPalette::ToolTipBase, QColor(0x2d, 0x2d, 0x2d)}, {QPalette::ToolTipText, text},
             {QPalette::PlaceholderText, grey}})
        p.setColor(role, colour);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, grey);
    return p;
}

// Windows' high-contrast black scheme.
QPalette HighContrastBlackPalette()
{
    QPalette p;
    for (auto [role, colour] : std::initializer_list<std::pair<QPalette::ColorRole, QColor>>{
             {QPalette::Window, Qt::black}, {QPalette::WindowText, Qt::white}, {QPalette::Base, Qt::black},
             {QPalette::AlternateBase, Qt::black}, {QPalette::Text, Qt::white}, {QPalette::Button, Qt::black},
             {QPalette::ButtonText, Qt::white}, {QPalette::BrightText, Qt::white},
             {QPalette::Highlight, QColor(0x1a, 0xeb, 0xff)}, {QPalette::HighlightedText, Qt::black},
             {QPalette::Light, Qt::white}, {QPalette::Midlight, Qt::white}, {QPalette::Mid, Qt::white},
             {QPalette::Dark, Qt::white}, {QPalette::Shadow, Qt::white}, {QPalette::ToolTipBase, Qt::black},
             {QPalette::ToolTipText, Qt::white}, {QPalette::PlaceholderText, QColor(0x3f, 0xf2, 0x3f)}})
        p.setColor(role, colour);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0x3f, 0xf2, 0x3f));
    return p;
}

enum class TPaletteKind { DefaultLight, Dark, HighContrastBlack };

class Palettes : public TContrastFixture, public ::testing::WithParamInterface<TPaletteKind> {
protected:
    void SetUp() override
    {
        TContrastFixture::SetUp();
        FOriginal = QApplication::palette();
        if (GetParam() == TPaletteKind::Dark)
            QApplication::setPalette(DarkPalette());
        else if (GetParam() == TPaletteKind::HighContrastBlack)
            QApplication::setPalette(HighContrastBlackPalette());
    }
    void TearDown() override
    {
        TContrastFixture::TearDown();
        QApplication::setPalette(FOriginal);
    }

    static const char *PaletteName()
    {
        switch (GetParam()) {
        case TPaletteKind::DefaultLight: return "default light";
        case TPaletteKind::Dark: return "dark";
        case TPaletteKind::HighContrastBlack: return "high-contrast black";
        }
        return "";
    }

    QPalette FOriginal;
};

// Whether the control's text is drawn in black: its darkest pixels are, up to the few levels
// that the font's rendering leaves even in a solid stroke.
bool DrawnInBlack(QWidget *control)
{
    const QImage image = control->grab().toImage();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            darkest = std::min(darkest, std::max({c.red(), c.green(), c.blue()}));
        }
    return darkest <= 4;
}

TEST_P(Palettes, EveryTextOfEveryWindowIsReadable)
{
#ifdef _WIN32
    if (GetParam() != TPaletteKind::DefaultLight)
        GTEST_SKIP() << "the Windows styles draw their controls in the system's theme colours, not in a palette set by the program: a dark palette reaches them only as a system colour scheme";
#endif
    const bool light = GetParam() == TPaletteKind::DefaultLight;
    TWindowContrasts lowest;
    lowest.Main = MeasureMainWindow();
    if (light) {
        // The design's black text, where the design says black.
        EXPECT_TRUE(DrawnInBlack(Window->Label1));
        EXPECT_TRUE(DrawnInBlack(Window->CorpsCount));
    }
    MeasureDialogs(lowest);
    if (light) {
        EXPECT_TRUE(DrawnInBlack(RewardsEditor->Label1));
    }
    Report(PaletteName(), lowest, light ? TRequire::Measured : TRequire::Readable);
}

INSTANTIATE_TEST_SUITE_P(, Palettes,
                         ::testing::Values(TPaletteKind::DefaultLight, TPaletteKind::Dark,
                                           TPaletteKind::HighContrastBlack),
                         [](const auto &info) {
                             switch (info.param) {
                             case TPaletteKind::DefaultLight: return std::string("DefaultLight");
                             case TPaletteKind::Dark: return std::string("Dark");
                             case TPaletteKind::HighContrastBlack: return std::string("HighContrastBlack");
                             }
                             return std::string();
                         });

} // namespace
