/*
 * Gives the main window's controls their accessible names in two passes. The fixed pass ties
 * labels to fields and describes images and frames once the controls exist. The second pass reads
 * the selected crop, the reward captions and the checked radio button, and renames what follows
 * from them. The fixed pass ends by running it, and the scope guard's destructor runs it again
 * when a handler ends.
 */
#include "ui/main_names.h"

#include "ui/accessibility.h"
#include "ui/frm_main.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// An empty `reward` also gives the price an empty string, so it is never announced as "Цена: "
// with nothing after it. `number` appears only in the numbered texts: 1 gives "Награда 1" and
// "Цена награды 1".
void NameReward(const QString &reward, QAbstractButton *button, QLineEdit *cost, TImage *icon, int number)
{
    NameShownValue(*button, reward, QStringLiteral("Награда %1").arg(number));
    NameShownValue(*cost, reward.isEmpty() ? QString() : QStringLiteral("Цена: %1").arg(reward),
                   QStringLiteral("Цена награды %1").arg(number));
    NameShownImage(*icon, reward);
}

} // namespace

void NameMainControls(TfrmMain &w)
{
    Describe(w.CorpsList, QStringLiteral("Всходы"));
    Label(w.Label1, w.CorpsCount);
    Label(w.Label3, w.CorpsCost);
    Label(w.RewardCountLabel, w.RewardCount);
    Label(w.CorpsOptimalLabel, w.CorpsOptimal);
    w.RewardCount->setAccessibleDescription(
        QStringLiteral("Сколько единиц выбранной награды дадут введённые всходы по указанным ценам"));
    w.CorpsOptimal->setAccessibleDescription(
        QStringLiteral("Сколько всходов сдать, чтобы получить то же количество награды без лишних всходов"));
    Describe(w.Calculate, QStringLiteral("Рассчитать"),
             QStringLiteral("Пересчитать количество материала и рекомендуемое количество всходов"));

    // Both buttons get the text Label2 has at this moment; a later change of that label would not
    // reach them.
    for (TRadioButton *reward : {w.Reward1, w.Reward2})
        reward->setAccessibleDescription(w.Label2->text());
    DescribeImage(w.Reward1Icon, QStringLiteral("Изображение награды 1"));
    DescribeImage(w.Reward2Icon, QStringLiteral("Изображение награды 2"));
    DescribeImage(w.RewardIcon, QStringLiteral("Изображение выбранной награды"));
    DescribeImage(w.CorpsIcon, QStringLiteral("Изображение всходов"));

    Describe(w.reward1bevel, QStringLiteral("Рамка изображения награды 1"));
    Describe(w.reward2bevel, QStringLiteral("Рамка изображения награды 2"));
    Describe(w.rewardcountbewel, QStringLiteral("Рамка изображения выбранной награды"));
    Describe(w.corpsimgbevel, QStringLiteral("Рамка изображения всходов"));
    Describe(w.Bevel1, QStringLiteral("Рамка хода работы"));
    w.Gauge->setAccessibleDescription(QStringLiteral("Ход загрузки или сохранения каталога"));

    NameShownItems(w);
}

void NameShownItems(TfrmMain &w)
{
    // A negative ShownCrop means no crop is shown, so the image gets no name even if the list
    // still has selected text.
    NameShownImage(*w.CorpsIcon, w.CropList().ShownCrop() >= 0 ? w.CorpsList->SelectedText() : QString());

    // Trimming makes a caption of blanks count as empty in NameReward.
    const QString reward1 = w.Reward1->Caption().trimmed();
    const QString reward2 = w.Reward2->Caption().trimmed();
    NameReward(reward1, w.Reward1, w.Reward1Cost, w.Reward1Icon, 1);
    NameReward(reward2, w.Reward2, w.Reward2Cost, w.Reward2Icon, 2);
    NameShownImage(*w.RewardIcon, w.Reward1->isChecked()   ? reward1
                                  : w.Reward2->isChecked() ? reward2
                                                           : QString());
}

TShownItemsNamed::~TShownItemsNamed()
{
    // A destructor is noexcept by default, so an exception that left it would end the program.
    try {
        NameShownItems(FWindow);
    } catch (...) {
        // Only memory can run out here; the names stay as they were.
    }
}
