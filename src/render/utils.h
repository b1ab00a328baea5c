#pragma once
// Drawing of one list row, shared by every list and drop-down list of the program.

#include "render/view_settings.h"

#include <QPainter>
#include <QRect>
#include <cstdint>
#include <string>

class TIconStore;

// The item state the list hands to its row drawing.
struct TOwnerDrawState {
    bool Selected = false;
    bool Focused = false;
};

// Draws one complete row over `rect` with the painter's current brush and pen:
// icon (row height - 2 square, from the icon store), level column, quality and name,
// and "(" price ")". `view` decides which parts appear.
void DrawListItem(QPainter &canvas, const QRect &rect, TOwnerDrawState state, std::int32_t level,
                  std::int32_t price, const std::string &iconName, const std::string &quality,
                  const std::string &name, const TViewSettings &view, TIconStore &icons);
