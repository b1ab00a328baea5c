/*
 * Words a calculated leftover and shows it in a label; ShowFor and Clear both go through ShowText,
 * so the visible text and the accessible name change together.
 */
#include "ui/leftover_text.h"

#include "ui/accessibility.h"

#include <optional>

QString LeftoverLine(const TLeftover &leftover)
{
    QString text = QStringLiteral("Останется %1").arg(leftover.Left);
    if (leftover.NextKnown)
        text += QStringLiteral("; ещё %1 — и будет %2").arg(leftover.More).arg(leftover.Next);
    return text;
}

TLeftoverLine::TLeftoverLine(QWidget *parent) : TLabel(QString(), parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Gives the line its fallback name from the start, before there is a result.
    Clear();
}

void TLeftoverLine::ShowFor(std::string_view count, std::string_view cropPrice, std::string_view rewardPrice)
{
    // Inputs without a result blank the line, so no earlier result stays visible.
    const std::optional<TLeftover> leftover = CalculateLeftover(count, cropPrice, rewardPrice);
    ShowText(leftover ? LeftoverLine(*leftover) : QString());
}

void TLeftoverLine::ShowText(const QString &text)
{
    setText(text);
    NameShownValue(*this, text, QStringLiteral("Остаток"));
}
