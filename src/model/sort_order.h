#pragma once
// The orders in which the main window can list the crops. The order is the view's only: the
// catalogue keeps its records in file order, and what is saved does not depend on it.

#include "model/catalogue.h"

#include <string_view>
#include <vector>

enum class TSortOrder { File, Level, Name, Cost };

// The catalogue's order of two names: byte by byte, with only the Latin letters a-z folded to
// A-Z (as SameName compares); a name that is a prefix of the other comes first. Negative, zero
// or positive, as a three-way comparison.
int CompareNames(std::string_view a, std::string_view b);

// Positions of `crops` in the order `order` lists them: ascending by level, by name (CompareNames)
// or by price, and File as they stand. A level or price of 0 or below is not set, and such records
// come after all others. The sort is stable: records with equal keys keep their file order.
std::vector<int> SortedPositions(const std::vector<TCorps> &crops, TSortOrder order);
