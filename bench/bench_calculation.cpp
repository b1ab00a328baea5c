// Cost of one reward calculation, from the three input texts to the two output texts.
// Prints the median over several runs of ns per call, and, where long double is the x87
// format, the same steps done in long double for comparison in the same run.
// Then the cost of filling link templates at the bound on the filled text: the largest text
// that is accepted, and the worst shape (template and values of 2047 bytes, each value full of
// the next placeholder), which is refused.

#include "model/calculation.h"
#include "model/integer_text.h"
#include "model/link_template.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

struct TInput {
    std::string Count, CropPrice, RewardPrice;
};

std::vector<TInput> MakeInputs()
{
    std::mt19937 random(1);
    std::vector<TInput> inputs;
    // Typical figures: counts up to a few thousand, prices up to a few hundred thousand.
    std::uniform_int_distribution<int> count(1, 5000);
    std::uniform_int_distribution<int> price(1, 300000);
    for (int i = 0; i < 4096; ++i)
        inputs.push_back({std::to_string(count(random)), std::to_string(price(random)),
                          std::to_string(price(random))});
    return inputs;
}

#if LDBL_MANT_DIG == 64
TCalcResult CalculateLongDouble(std::string_view count, std::string_view cropPrice,
                                std::string_view rewardPrice)
{
    const std::int32_t a = IntegerFromText(count, -1);
    const std::int32_t b = IntegerFromText(cropPrice, -1);
    const std::int32_t c = IntegerFromText(rewardPrice, -1);
    if (a < 1 || b < 1 || c < 1)
        return {std::string(kDataError), std::string(kDataError)};
    const long double x = static_cast<long double>(static_cast<std::int64_t>(a) * b) / c;
    const auto n = static_cast<std::int64_t>(x);
    const std::int64_t r = x == static_cast<long double>(n)
        ? a
        : static_cast<std::int64_t>(static_cast<long double>(n) / (static_cast<long double>(b) / c));
    return {std::to_string(n), std::to_string(r)};
}
#endif

template <typename Calc>
double NsPerCall(const std::vector<TInput> &inputs, Calc calc, std::size_t &sink)
{
    constexpr int kRounds = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < kRounds; ++round)
        for (const TInput &in : inputs) {
            const TCalcResult r = calc(in.Count, in.CropPrice, in.RewardPrice);
            sink += r.RewardCount.size() + r.CorpsOptimal.back();
        }
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / (static_cast<double>(kRounds) * inputs.size());
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Milliseconds for one call of fill(), median of 9.
template <class TFill>
double FillMs(TFill fill)
{
    std::vector<double> ms;
    for (int run = 0; run < 9; ++run) {
        const auto start = std::chrono::steady_clock::now();
        fill();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return Median(ms);
}

std::string FullOf(const std::string &placeholder)
{
    std::string value;
    while (value.size() + placeholder.size() <= 2047)
        value += placeholder;
    return value + std::string(2047 - value.size(), '.');
}

void LinkTemplates()
{
    // 2047 bytes of "%IconName%" (204 of them), an icon name of 102 "%ItemName%", and so on.
    const std::string tmpl = FullOf("%IconName%"), icon = FullOf("%ItemName%"), item = FullOf("%ItemCount%");
    const std::string count(2047, '7');
    std::size_t refused = 0;
    const double worst = FillMs([&] {
        try {
            FillLinkTemplate(tmpl, icon, item, count);
        } catch (const ELinkTooLong &) {
            ++refused;
        }
    });
    // The largest accepted text: 512 placeholders, each filled with 2048 bytes.
    std::string many;
    for (int i = 0; i < 512; ++i)
        many += "%ItemName%";
    const std::string value(kMaxLinkTextBytes / 512, 'n');
    std::size_t size = 0;
    const double largest = FillMs([&] { size = FillLinkTemplate(many, "", value, "").size(); });
    std::printf("link template, worst shape at the 2047-byte limits (refused %zu of 9): %.2f ms\n", refused, worst);
    std::printf("link template, largest accepted text (%zu bytes): %.2f ms\n", size, largest);
}

} // namespace

int main()
{
    const std::vector<TInput> inputs = MakeInputs();
    std::size_t sink = 0;
    constexpr int kRuns = 9;
    std::vector<double> exact;
    std::vector<double> reference;
    for (int run = 0; run < kRuns; ++run) {
        exact.push_back(NsPerCall(inputs, CalculateReward, sink));
#if LDBL_MANT_DIG == 64
        reference.push_back(NsPerCall(inputs, CalculateLongDouble, sink));
#endif
    }
    std::printf("calculation: %.1f ns per call (median of %d runs, %zu inputs x 200)\n",
                Median(exact), kRuns, inputs.size());
    if (!reference.empty())
        std::printf("same steps in long double: %.1f ns per call; ratio %.2f\n", Median(reference),
                    Median(exact) / Median(reference));
    LinkTemplates();
    return sink == 0 ? 1 : 0;
}
