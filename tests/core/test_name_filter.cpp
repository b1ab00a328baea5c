#include "model/name_filter.h"

#include "model/byte_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Texts are Windows-1251 bytes.
struct TMatchCase {
    const char *name;   // the row's name in the test's output
    const char *text;   // what is typed
    const char *crop;   // the crop's name
    bool matches;
};

class NameFilterMatch : public ::testing::TestWithParam<TMatchCase> {};

TEST_P(NameFilterMatch, FindsTheTextAnywhereInTheName)
{
    EXPECT_EQ(TNameFilter(GetParam().text).Matches(GetParam().crop), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NameFilterMatch,
    ::testing::Values(
        TMatchCase{"EmptyTextMatchesEveryName", "", "Rose", true},
        TMatchCase{"EmptyTextMatchesAnEmptyName", "", "", true},
        TMatchCase{"LatinAnyCase", "rOSe", "Ripe ROSE", true},
        TMatchCase{"QualityWordIsPartOfTheName", "ripe", "Ripe Rose", true},
        TMatchCase{"AcrossTheSpaceAfterTheQualityWord", "e r", "Ripe Rose", true},
        TMatchCase{"AtTheEnd", "\xED\xFF", "\xE2\xE8\xF8\xED\xFF", true},               // ня in вишня
        TMatchCase{"CyrillicSmallFindsCapital", "\xE2\xE8\xF8", "\xC2\xC8\xD8\xCD\xDF", true}, // виш in ВИШНЯ
        TMatchCase{"CyrillicCapitalFindsSmall", "\xC2\xC8\xD8", "\xE2\xE8\xF8\xED\xFF", true}, // ВИШ in вишня
        TMatchCase{"SmallYoFindsE", "\xB8\xEB", "\xE5\xEB\xEA\xE0", true},              // ёл in елка
        TMatchCase{"CapitalYoFindsSmallE", "\xA8\xCB", "\xE5\xEB\xEA\xE0", true},       // ЁЛ in елка
        TMatchCase{"SmallEFindsCapitalYo", "\xE5\xEB", "\xA8\xEB\xEA\xE0", true},       // ел in Ёлка
        TMatchCase{"CapitalEFindsSmallYo", "\xC5", "\xF1\xB8\xEC\xE3\xE0", true},       // Е in сёмга
        TMatchCase{"UkrainianIFolds", "\xB3", "\xB2\xE2\xE0", true},                    // і in Іва
        TMatchCase{"ShortUFolds", "\xA2", "\xA1", true},                                // ў, Ў
        TMatchCase{"LatinIsNotCyrillic", "\xF0\xEE\xE7\xE0", "Rose", false},             // роза
        TMatchCase{"LatinENotCyrillicE", "e", "\xE5", false},
        TMatchCase{"NoBreakSpaceIsNotASpace", "a b", "a\xA0" "b", false},
        TMatchCase{"SignsAreNotFolded", "\xA9", "\xB9", false},                         // © and №
        TMatchCase{"YoIsNotAnyOtherLetter", "\xB8", "\xB6\xB7", false},                 // ё and ¶·
        TMatchCase{"LongerThanTheName", "Roses", "Rose", false},
        TMatchCase{"RestartsAfterAPartialMatch", "aab", "xaaab", true},
        TMatchCase{"NotInTheName", "lily", "Ripe Rose", false}),
    [](const ::testing::TestParamInfo<TMatchCase> &info) { return std::string(info.param.name); });

// The filter's letters are those whose case the rest of the program folds (icon names, template
// keys), plus Ё = Е; no other byte changes.
TEST(NameFilterFold, IsTheProgramsCaseRuleWithYoAsE)
{
    for (int c = 0; c < 256; ++c) {
        const auto byte = static_cast<unsigned char>(c);
        const unsigned char expected = (c == 0xA8 || c == 0xB8) ? 0xC5 : UpperByte(byte);
        EXPECT_EQ(MatchFoldByte(byte), expected) << "byte " << c;
    }
}

} // namespace
