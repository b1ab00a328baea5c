#pragma once
// Drawing of one list row, shared by every list and drop-down list of the program.
//
// Text placement: each piece of text is drawn with its top edge at the row's text top Y, so
// its baseline lies at Y + the font's ascent. Y = top + (H - T) / 2 + 1, the division rounding
// toward zero, where T is the height of the text "W" in the painter's font as TextHeight gives
// it: the height of the font's line, ascent + descent, not the outline of the letter, nor a
// layout box rounded up.

#include "model/view_settings.h"

#include <QPainter>
#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

class TIconStore;

// The item state the list hands to its row drawing.
struct TOwnerDrawState {
    bool Selected = false;
    bool Focused = false;
};

// The height of a line of text in `font`: ascent + descent, in whole pixels.
int TextHeight(const QFont &font);

// One piece of text of a row, as DrawListItem draws it.
struct TRowPiece {
    enum TKind { Level, Name, Quality, Open, Price, Close };
    TKind Kind;
    QString Text;

    bool operator==(const TRowPiece &) const = default;
};

// The texts of a row in the order DrawListItem draws them, left to right: the level column,
// the quality and name (one piece, or name then ", quality" when view.mStyle), then "(", the
// grouped price and ")". `quality` and `name` are Windows-1251 bytes; the pieces are Unicode.
std::vector<TRowPiece> RowPieces(std::int32_t level, std::int32_t price, const std::string &quality,
                                 const std::string &name, const TViewSettings &view);

// The row as one line: its pieces joined as they stand side by side.
QString RowText(const std::vector<TRowPiece> &pieces);

// Draws one complete row over `rect` with the painter's current brush (the background) and
// pen colour (the text colour): the row is filled, then the icon (row height - 2 square, from
// GetScaledIcon, at left + 2, top + 1), the level column (FormatLevel(level, 3), level > 0 and
// view.mLevel), the quality and name (name-first when view.mStyle and there is a quality,
// otherwise "quality name" trimmed), and "(" price ")" right after the name (price > 0 and
// view.mCost; coloured through DrawCostColored when view.mCostColor): the pieces of RowPieces. Text starts at left + 2
// without an icon and at left + H + 6 with one. Texts are Windows-1251 bytes. Any change to
// the painter's pen is undone before returning. EImageError from the icon store passes through
// after the background has been filled.
void DrawListItem(QPainter &canvas, const QRect &rect, TOwnerDrawState state, std::int32_t level,
                  std::int32_t price, const std::string &iconName, const std::string &quality,
                  const std::string &name, const TViewSettings &view, TIconStore &icons);

// Draws FormatThousands(price) with its top at (left + x, textTop) in the colour CostColor
// gives for the price and state.Focused (the current pen colour when it gives none), advances
// x by the drawn width and restores the previous pen.
void DrawCostColored(QPainter &canvas, TOwnerDrawState state, int &x, int left, int textTop,
                     std::int32_t price);
