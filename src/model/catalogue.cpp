/*
 * Finds, appends and deletes records in the two vectors of the catalogue, with templates shared by
 * both record types. Finding gives a position that the delete methods take; a delete moves later
 * records down, so positions found before it go stale.
 */
#include "model/catalogue.h"

#include "model/byte_text.h"

namespace {

template <class Record>
int FindByName(const std::vector<Record> &data, std::string_view name)
{
    // Only the sought name is trimmed, so a stored name with outer blanks is never found.
    const std::string key = TrimBlanks(name);
    for (size_t i = 0; i < data.size(); ++i)
        if (SameName(data[i].Name, key))
            return static_cast<int>(i);
    return -1;
}

template <class Record>
void DeleteAt(std::vector<Record> &data, int index)
{
    // A failed find's -1 deletes nothing.
    if (index < 0 || static_cast<size_t>(index) >= data.size())
        return;
    data.erase(data.begin() + index);
}

} // namespace

int TCatalogue::FindCorps(std::string_view name) const { return FindByName(CorpsData, name); }
int TCatalogue::FindReward(std::string_view name) const { return FindByName(RewardData, name); }

void TCatalogue::AppendCorps(std::string name)
{
    TCorps c;
    c.Name = std::move(name);
    CorpsData.push_back(std::move(c));
}

void TCatalogue::AppendReward(std::string name)
{
    TReward r;
    r.Name = std::move(name);
    RewardData.push_back(std::move(r));
}

void TCatalogue::DeleteCorpsAt(int index) { DeleteAt(CorpsData, index); }
void TCatalogue::DeleteRewardAt(int index) { DeleteAt(RewardData, index); }

void TCatalogue::Clear()
{
    RewardData.clear();
    CorpsData.clear();
}
