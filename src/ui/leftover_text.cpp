#include "ui/leftover_text.h"

QString LeftoverLine(const TLeftover &leftover)
{
    QString text = QStringLiteral("Останется %1").arg(leftover.Left);
    if (leftover.NextKnown)
        text += QStringLiteral("; ещё %1 — и будет %2").arg(leftover.More).arg(leftover.Next);
    return text;
}
