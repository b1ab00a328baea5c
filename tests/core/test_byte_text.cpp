/*
 * Checks the byte rules for Windows-1251 text: trimming at the ends, the Latin-only SameName
 * against the wider SameText with its UpperByte, and conversion to and from Unicode.
 */
#include "model/byte_text.h"
#include "model/cp1251.h"

#include <gtest/gtest.h>

TEST(TrimBlanks, RemovesControlBytesAndSpacesOnlyAtTheEnds)
{
    EXPECT_EQ(TrimBlanks(" \t\x01Rose Hip\r\n"), "Rose Hip");
    EXPECT_EQ(TrimBlanks("\xA0Rose\xA0"), "\xA0Rose\xA0"); // no-break space is kept
    EXPECT_EQ(TrimBlanks("   "), "");
    EXPECT_EQ(TrimBlanks(""), "");
}

TEST(SameName, FoldsLatinLettersOnly)
{
    // Neither side is trimmed, so one trailing space makes names differ. '[' and '{' lie 0x20
    // apart like 'A' and 'a', so folding without a range check would make them equal.
    struct Case { const char *a, *b; bool same; } cases[] = {
        {"Rose", "ROSE", true},
        {"rose", "Rose", true},
        {"Rose", "Rose ", false},
        {"\xD0\xEE\xE7\xE0", "\xF0\xEE\xE7\xE0", false}, // Роза / роза
        {"\xD0\xEE\xE7\xE0", "\xD0\xEE\xE7\xE0", true},
        {"", "", true},
        {"[", "{", false},                                 // no folding outside a-z
    };
    for (const auto &c : cases)
        EXPECT_EQ(SameName(c.a, c.b), c.same) << c.a << " vs " << c.b;
}

TEST(SameText, FoldsEveryLatinAndCyrillicPair)
{
    // Each capital of Windows-1251 with its small letter.
    const std::pair<unsigned char, unsigned char> pairs[] = {
        {'A', 'a'}, {'Z', 'z'}, {0xC0, 0xE0}, {0xDF, 0xFF}, {0xA8, 0xB8}, {0x80, 0x90},
        {0x81, 0x83}, {0xAA, 0xBA}, {0xBD, 0xBE}, {0xB2, 0xB3}, {0xAF, 0xBF}, {0xA3, 0xBC},
        {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x8D, 0x9D}, {0xA1, 0xA2}, {0x8F, 0x9F},
        {0xA5, 0xB4},
    };
    // The gap between the two letters varies, 0x20 for 0xC0 and 0xE0 but 1 for 0xB2 and 0xB3, so
    // no single offset folds every pair.
    for (auto [cap, small] : pairs) {
        EXPECT_TRUE(SameText(std::string(1, char(cap)), std::string(1, char(small)))) << int(cap);
        EXPECT_EQ(UpperByte(small), cap) << int(small);
        EXPECT_EQ(UpperByte(cap), cap) << int(cap);
    }
    // Bytes that are not letters stay themselves.
    for (int b : {0x98, 0xA0, 0xB9, 0x85, int('@'), int('['), int('{')})
        EXPECT_EQ(UpperByte(static_cast<unsigned char>(b)), b);
    EXPECT_FALSE(SameText("Rose", "Roses"));
}

TEST(Cp1251, EveryByteSurvivesTheRoundTrip)
{
    // Zero is left out; 0x98, which Windows-1251 assigns to no character, must still come back
    // unchanged.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(ToCp1251(FromCp1251(all)), all);
}

TEST(Cp1251, MapsToUnicodeAndUnknownCharactersBecomeQuestionMarks)
{
    // The digit 5 is written \x35 because a plain 5 after \xB9 would be read as part of that hex
    // escape.
    EXPECT_EQ(FromCp1251("\xD0\xEE\xE7\xE0 \xB9\x35"), QStringLiteral("Роза №5"));
    EXPECT_EQ(ToCp1251(QStringLiteral("Ёж ґ €")), "\xA8\xE6 \xB4 \x88");
    // The emoji takes two UTF-16 units but gives one question mark.
    EXPECT_EQ(ToCp1251(QStringLiteral("日本 😀x")), "?? ?x");
}
