#include "ui/accessibility.h"

#include "model/catalogue.h"
#include "model/cp1251.h"
#include "ui/frm_corps.h"
#include "ui/frm_main.h"
#include "ui/frm_rewards.h"
#include "ui/image_box.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

void Describe(QWidget *control, const QString &name, const QString &description = QString())
{
    control->setAccessibleName(name);
    control->setAccessibleDescription(description);
}

// The label's text becomes the control's name, and the label is reported as labelling it.
void Label(QLabel *label, QWidget *control)
{
    label->setBuddy(control);
}

// An image's description is what kind of picture it holds; it names the image while the image
// holds none.
void DescribeImage(TImage *image, const QString &description)
{
    image->setAccessibleDescription(description);
    NameShownImage(*image, QString());
}

void NameReward(const QString &reward, QAbstractButton *button, QLineEdit *cost, TImage *icon, int number)
{
    button->setAccessibleName(reward.isEmpty() ? QStringLiteral("Награда %1").arg(number) : reward);
    cost->setAccessibleName(reward.isEmpty() ? QStringLiteral("Цена награды %1").arg(number)
                                             : QStringLiteral("Цена: %1").arg(reward));
    NameShownImage(*icon, reward);
}

void DescribeEditorButtons(QPushButton *set, QPushButton *add, QPushButton *del, const QString &set1,
                           const QString &add1, const QString &del1)
{
    Describe(set, QStringLiteral("Применить"), set1);
    Describe(add, QStringLiteral("Добавить"), add1);
    Describe(del, QStringLiteral("Удалить"), del1);
}

} // namespace

void NameShownImage(TImage &image, const QString &shown)
{
    image.setAccessibleName(shown.isEmpty() ? image.accessibleDescription() : shown);
}

void NameControls(TfrmMain &w)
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
    QString crop;
    if (w.CropList().ShownCrop() >= 0)
        crop = w.CorpsList->SelectedText();
    NameShownImage(*w.CorpsIcon, crop);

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
    try {
        NameShownItems(FWindow);
    } catch (...) {
        // Only memory can run out here; the names stay as they were.
    }
}

void NameControls(TfrmCorps &w)
{
    Describe(w.CorpsList, QStringLiteral("Всходы"));
    DescribeImage(w.CorpsIcon, QStringLiteral("Изображение всходов"));
    Describe(w.corpsimgbevel, QStringLiteral("Рамка изображения всходов"));
    Label(w.Label1, w.CorpsIconList);
    Label(w.Label4, w.CorpsCost);
    // Its label reads "Level"; the name is in the language of the others.
    Label(w.Label5, w.CorpsLevel);
    Describe(w.CorpsLevel, QStringLiteral("Уровень"));
    Label(w.Label2, w.Reward1List);
    Label(w.Label3, w.Reward2List);
    DescribeEditorButtons(w.OK, w.ADD, w.DEL,
                          QStringLiteral("Записать изображение, стоимость, уровень и награды выбранных всходов"),
                          QStringLiteral("Добавить всходы с новым названием"),
                          QStringLiteral("Удалить выбранные всходы"));
}

void NameControls(TfrmRewards &w)
{
    Describe(w.RewardList, QStringLiteral("Вознаграждения"));
    DescribeImage(w.RewardIcon, QStringLiteral("Изображение вознаграждения"));
    Describe(w.rewardbewel, QStringLiteral("Рамка изображения вознаграждения"));
    Label(w.Label1, w.RewardIconList);
    Label(w.Label2, w.RewardCost);
    DescribeEditorButtons(w.OK, w.ADD, w.DEL,
                          QStringLiteral("Записать изображение и стоимость выбранного вознаграждения"),
                          QStringLiteral("Добавить вознаграждение с новым названием"),
                          QStringLiteral("Удалить выбранное вознаграждение"));
}
