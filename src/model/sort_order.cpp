/*
 * Orders crops for display without touching them: SortedPositions sorts a list of indices, and its
 * comparators read the crop records through those indices. Numbers go through BeforeByNumber and
 * names through CompareNames. The sorts are stable, so crops with equal keys keep their catalogue
 * order.
 */
#include "model/sort_order.h"

#include "model/byte_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>

namespace {

// True when `a` comes before `b`: set values ascending, unset ones (0 or below) last.
bool BeforeByNumber(std::int32_t a, std::int32_t b)
{
    // Two unset values must compare false both ways, or stable_sort would lack a valid ordering:
    // (0, -5) and (-5, 0) are ties, while (7, 0) gives true.
    if (a <= 0 || b <= 0)
        return a > 0 && b <= 0;
    return a < b;
}

} // namespace

int CompareNames(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = FoldLatin(static_cast<unsigned char>(a[i]));
        const unsigned char y = FoldLatin(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With no difference so far, the shorter name is a prefix of the other and goes first.
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::vector<int> SortedPositions(const std::vector<TCorps> &crops, TSortOrder order)
{
    std::vector<int> positions(crops.size());
    std::iota(positions.begin(), positions.end(), 0);
    const auto at = [&crops](int p) -> const TCorps & { return crops[static_cast<std::size_t>(p)]; };
    switch (order) {
    case TSortOrder::File:
        break;
    case TSortOrder::Level:
        std::stable_sort(positions.begin(), positions.end(),
                         [&](int a, int b) { return BeforeByNumber(at(a).Level, at(b).Level); });
        break;
    case TSortOrder::Name:
        std::stable_sort(positions.begin(), positions.end(),
                         [&](int a, int b) { return CompareNames(at(a).Name, at(b).Name) < 0; });
        break;
    case TSortOrder::Cost:
        std::stable_sort(positions.begin(), positions.end(),
                         [&](int a, int b) { return BeforeByNumber(at(a).Cost, at(b).Cost); });
        break;
    }
    return positions;
}
