#include "render/fonts.h"

#include <QStringList>

void InstallFontSubstitutes()
{
    // A substitute is only tried when the family itself is not installed, so they are
    // registered unconditionally: asking the font database first would load every font
    // configuration at start-up, before the window needs any text.
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               QStringList() << QStringLiteral("Liberation Sans") << QStringLiteral("Arimo"));
    QFont::insertSubstitutions(QStringLiteral("Terminal"),
                               QStringList() << QStringLiteral("DejaVu Sans Mono") << QStringLiteral("Liberation Mono"));
}

QFont ArialFont(bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    f.setBold(bold);
    return f;
}

QFont TerminalFont()
{
    QFont f(QStringLiteral("Terminal"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSize(8);
    f.setBold(true);
    return f;
}
