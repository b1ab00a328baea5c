// The windows in the system's high-contrast black colour scheme (high_contrast_black.reg), on
// the real windows platform: the scheme reaches the program's palette, and every text of every
// window is readable, at a contrast of 4.5:1 or more against what is behind it (measured as
// support/contrast.h says). in_own_prefix.sh runs it in a Wine prefix that holds the scheme; in
// any other it fails at once, its palette not being the scheme's.

#include "support/contrast.h"

#include <QStyle>

#include <windows.h>

namespace {

class HighContrastBlack : public TContrastFixture {};

TEST_F(HighContrastBlack, EveryTextOfEveryWindowIsReadable)
{
    struct TSystemColour {
        int Index;
        const char *Name;
        QPalette::ColorRole Role;
        QColor Expected;
    };
    const QColor cyan(26, 235, 255);
    for (const TSystemColour &c : {TSystemColour{COLOR_WINDOW, "Window", QPalette::Base, Qt::black},
                                   TSystemColour{COLOR_WINDOWTEXT, "WindowText", QPalette::Text, Qt::white},
                                   TSystemColour{COLOR_BTNFACE, "ButtonFace", QPalette::Window, Qt::black},
                                   TSystemColour{COLOR_BTNFACE, "ButtonFace", QPalette::Button, Qt::black},
                                   TSystemColour{COLOR_WINDOWTEXT, "WindowText", QPalette::WindowText, Qt::white},
                                   TSystemColour{COLOR_BTNTEXT, "ButtonText", QPalette::ButtonText, Qt::white},
                                   TSystemColour{COLOR_HIGHLIGHT, "Hilight", QPalette::Highlight, cyan},
                                   TSystemColour{COLOR_HIGHLIGHTTEXT, "HilightText", QPalette::HighlightedText, Qt::black}}) {
        const COLORREF system = GetSysColor(c.Index);
        const std::string expected = c.Expected.name().toStdString();
        ASSERT_EQ(QColor(GetRValue(system), GetGValue(system), GetBValue(system)).name().toStdString(), expected)
            << "the system colour " << c.Name;
        ASSERT_EQ(QApplication::palette().color(c.Role).name().toStdString(), expected) << "the palette's role " << c.Role;
    }
    std::printf("style %s\n", qPrintable(QApplication::style()->name()));

    const TWindowContrasts lowest = MeasureEveryWindow();
    Report("high-contrast black (system colours)", lowest, TRequire::Readable);
    // The windows keep the palette: none of them is measured on a light one.
    for (QWidget *w : {static_cast<QWidget *>(Window.get()), static_cast<QWidget *>(CorpsEditor.get()),
                       static_cast<QWidget *>(RewardsEditor.get())})
        EXPECT_EQ(w->palette().color(QPalette::Window).name().toStdString(), "#000000") << w->objectName().toStdString();
}

} // namespace
