#include "render/fonts.h"

#include <QFontDatabase>
#include <QStringList>

void InstallFontSubstitutes()
{
    if (!QFontDatabase::hasFamily(QStringLiteral("Arial")))
        QFont::insertSubstitutions(QStringLiteral("Arial"),
                                   QStringList() << QStringLiteral("Liberation Sans") << QStringLiteral("Arimo"));
    if (!QFontDatabase::hasFamily(QStringLiteral("Terminal")))
        QFont::insertSubstitutions(QStringLiteral("Terminal"),
                                   QStringList() << QStringLiteral("DejaVu Sans Mono")
                                                 << QStringLiteral("Liberation Mono"));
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
