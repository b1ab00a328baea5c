#pragma once
// The leftover line's words, shared by every window that shows one.

#include "model/calculation.h"

#include <QString>

// "Останется 1; ещё 3 — и будет 4": 1 crop is left after handing in the recommended count, and
// 3 more would buy 4 reward items. The second part is left out when that count of crops is more
// than a count can be.
QString LeftoverLine(const TLeftover &leftover);
