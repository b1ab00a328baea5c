#include "render/utils.h"

#include "model/byte_text.h"
#include "model/cp1251.h"
#include "render/icon_store.h"
#include "render/label_format.h"

#include <QFontMetrics>
#include <optional>

namespace {

constexpr int kTextIndent = 2;    // text start without an icon
constexpr int kIconMargin = 2;    // icon's distance from the row's left edge
constexpr int kIconGap = 6;       // text start with an icon is H + kIconGap
constexpr int kLevelWidth = 3;    // characters of the level column

// Draws `text` with its top at (left + x, textTop) and advances x by its width.
void DrawPiece(QPainter &canvas, int &x, int left, int textTop, const QString &text)
{
    const QFontMetrics metrics(canvas.font());
    canvas.drawText(QPoint(left + x, textTop + metrics.ascent()), text);
    x += metrics.horizontalAdvance(text);
}

} // namespace

int TextHeight(const QFont &font)
{
    const QFontMetrics metrics(font);
    return metrics.ascent() + metrics.descent();
}

void DrawCostColored(QPainter &canvas, TOwnerDrawState state, int &x, int left, int textTop,
                     std::int32_t price, TPaletteTone tone)
{
    const QPen previous = canvas.pen();
    if (const std::optional<std::uint32_t> colour = CostColor(price, state.Focused)) {
        QPen pen = previous;
        const QColor design = QColor::fromRgb(static_cast<QRgb>(*colour));
        // Thin digits are antialiased at their edges, which softens them: some room above the
        // ratio keeps them readable.
        pen.setColor(tone == TPaletteTone::Light ? design
                                                 : ReadableOn(design, canvas.brush().color(), kReadableContrast + 1.0));
        canvas.setPen(pen);
    }
    DrawPiece(canvas, x, left, textTop, QString::fromStdString(FormatThousands(price)));
    canvas.setPen(previous);
}

std::vector<TRowPiece> RowPieces(std::int32_t level, std::int32_t price, const std::string &quality,
                                 const std::string &name, const TViewSettings &view)
{
    std::vector<TRowPiece> pieces;
    if (level > 0 && view.mLevel)
        pieces.push_back({TRowPiece::Level, QString::fromStdString(FormatLevel(level, kLevelWidth))});

    if (!quality.empty() && view.mStyle) {
        pieces.push_back({TRowPiece::Name, FromCp1251(name)});
        pieces.push_back({TRowPiece::Quality, FromCp1251(", " + quality)});
    } else {
        pieces.push_back({TRowPiece::Name, FromCp1251(TrimBlanks(quality + " " + name))});
    }

    if (price > 0 && view.mCost) {
        pieces.push_back({TRowPiece::Open, QStringLiteral("(")});
        pieces.push_back({TRowPiece::Price, QString::fromStdString(FormatThousands(price))});
        pieces.push_back({TRowPiece::Close, QStringLiteral(")")});
    }
    return pieces;
}

QString RowText(const std::vector<TRowPiece> &pieces)
{
    QString text;
    for (const TRowPiece &piece : pieces)
        text += piece.Text;
    return text;
}

void DrawListItem(QPainter &canvas, const QRect &rect, TOwnerDrawState state, std::int32_t level,
                  std::int32_t price, const std::string &iconName, const std::string &quality,
                  const std::string &name, const TViewSettings &view, TIconStore &icons,
                  TPaletteTone tone)
{
    canvas.fillRect(rect, canvas.brush());
    const int left = rect.left();
    const int height = rect.height();
    int x = kTextIndent;

    const std::optional<QImage> icon = icons.GetScaledIcon(iconName, height - 2);

    // T is the height of the text "W": the font's line, ascent + descent, whatever the letter's
    // own outline (the whole line is what DrawPiece places from the text top).
    const int textTop = (height - TextHeight(canvas.font())) / 2 + rect.top() + 1;

    if (icon) {
        canvas.drawImage(QPoint(left + kIconMargin, rect.top() + 1), *icon);
        x = height + kIconGap;
    }

    for (const TRowPiece &piece : RowPieces(level, price, quality, name, view)) {
        if (piece.Kind == TRowPiece::Price && view.mCostColor)
            DrawCostColored(canvas, state, x, left, textTop, price, tone);
        else
            DrawPiece(canvas, x, left, textTop, piece.Text);
    }
}
