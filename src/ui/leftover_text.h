#pragma once
// The leftover line's words, shared by every window that shows one, and the main window's line.

#include "model/calculation.h"
#include "ui/controls.h"

#include <QString>

#include <string_view>

// "Останется 1; ещё 3 — и будет 4": 1 crop is left after handing in the recommended count, and
// 3 more would buy 4 reward items. The second part is left out when that count of crops is more
// than a count can be.
QString LeftoverLine(const TLeftover &leftover);

// The line of what the two results leave over, where the gauge is while it is hidden; empty
// while they show no result. It reads as its text to a screen reader, and is named "Остаток"
// while it is empty; a new name is announced.
class TLeftoverLine : public TLabel {
    Q_OBJECT
public:
    explicit TLeftoverLine(QWidget *parent);
    // The line for the three inputs as typed; empty where they give no result.
    void ShowFor(std::string_view count, std::string_view cropPrice, std::string_view rewardPrice);
    void Clear() { ShowText(QString()); }

private:
    void ShowText(const QString &text);
};
