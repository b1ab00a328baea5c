#pragma once
// The catalogue: every crop and reward the program knows, in file order. Records refer to
// one another only by name; every window finds a record through FindCorps or FindReward.
// The program owns one TCatalogue and hands it to the windows and the catalogue files.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TCorps {
    std::int32_t Level = 0;
    std::string Name;
    std::int32_t Cost = 0;     // price of one crop
    std::string Reward1;       // names of the two rewards it can be exchanged for
    std::string Reward2;
    bool RewardType = false;   // false prefers Reward1, true Reward2
    std::string Icon;          // icon file name without ".png"

    bool operator==(const TCorps &) const = default;
};

struct TReward {
    std::string Name;
    std::int32_t Cost = 0;     // price of one reward item
    std::string Icon;

    bool operator==(const TReward &) const = default;
};

class TCatalogue {
public:
    std::vector<TCorps> CorpsData;
    std::vector<TReward> RewardData;

    // Position of the first record whose Name equals `name` trimmed of bytes <= 32, comparing
    // with only the Latin letters folded (SameName); -1 when there is none. Changes nothing.
    int FindCorps(std::string_view name) const;
    int FindReward(std::string_view name) const;

    // Appends a record with all other fields zero, empty or false.
    void AppendCorps(std::string name);
    void AppendReward(std::string name);

    // Removes the record at `index`; the later ones move down. A negative or
    // out-of-range index does nothing.
    void DeleteCorpsAt(int index);
    void DeleteRewardAt(int index);

    // Empties both arrays, rewards first.
    void Clear();

    bool operator==(const TCatalogue &) const = default;
};
