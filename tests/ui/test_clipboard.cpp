/*
 * Checks that Windows-1251 bytes handed to the sink can be read back from the system clipboard as
 * the Unicode text they spell.
 */
#include "ui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

TEST(QtClipboard, OffersWindows1251BytesAsTheirUnicodeText)
{
    struct Case {
        const char *name;
        std::string bytes;
        QString text;
    } cases[] = {
        {"latin", "Selling 12 x Rose", QStringLiteral("Selling 12 x Rose")},
        {"cyrillic and symbols", "\xCF\xF0\xEE\xE4\xE0\xEC 12 \xF8\xF2. \xAB\xD0\xEE\xE7\xE0\xBB \xB9\x35 \x88",
         QStringLiteral("Продам 12 шт. «Роза» №5 €")},
        {"line break kept", "a\r\nb", QStringLiteral("a\r\nb")},
        {"empty replaces what was there", "", QString()},
    };
    TQtClipboard sink;
    for (const auto &c : cases) {
        // Reset before each case, so the empty one shows that old text is replaced, not that the
        // clipboard began empty.
        QGuiApplication::clipboard()->setText(QStringLiteral("earlier contents"));
        sink.PutText(c.bytes);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.text) << c.name;
    }
}
