// The windows in the system's colours: on the default light palette the design's black text,
// and on a dark and on a high-contrast-black palette every text readable, at a WCAG 2 AA
// contrast of 4.5:1 or more against what is behind it. Each window is opened as a user opens
// it (the editors and the About box from the menu), painted (grab) and its text pixels
// measured, control by control, glyph by glyph.

#include "render/text_colours.h"
#include "support/window_fixture.h"
#include "ui/frm_about.h"
#include "ui/gauge.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include <cstdio>
#include <map>

namespace {

// Four prices above 9999, one of each digit count modulo 4, so that every price colour shows.
const std::string CorpsFile =
    "[Ripe Rose]\r\nLevel=12\r\nIcon=rose\r\nCost=15000\r\nReward1=Iron\r\nReward2=Silk\r\nRewardType=0\r\n"
    "[Mature Wheat]\r\nLevel=5\r\nIcon=rose\r\nCost=150000\r\nReward1=Iron\r\nReward2=Silk\r\nRewardType=1\r\n"
    "[Young Oat]\r\nLevel=7\r\nIcon=rose\r\nCost=1500000\r\nReward1=Silk\r\nReward2=Iron\r\nRewardType=0\r\n"
    "[Ripe Plum]\r\nLevel=30\r\nIcon=rose\r\nCost=15000000\r\nReward1=Silk\r\nReward2=Iron\r\nRewardType=0\r\n";
const std::string RewardsFile = "[Iron]\r\nIcon=iron\r\nCost=1000\r\n[Silk]\r\nIcon=silk\r\nCost=500\r\n";

QPalette DarkPalette()
{
    QPalette p;
    const QColor text(0xf0, 0xf0, 0xf0), grey(0xa0, 0xa0, 0xa0);
    for (auto [role, colour] : std::initializer_list<std::pair<QPalette::ColorRole, QColor>>{
             {QPalette::Window, QColor(0x2d, 0x2d, 0x2d)}, {QPalette::WindowText, text},
             {QPalette::Base, QColor(0x1e, 0x1e, 0x1e)}, {QPalette::AlternateBase, QColor(0x26, 0x26, 0x26)},
             {QPalette::Text, text}, {QPalette::Button, QColor(0x3c, 0x3c, 0x3c)}, {QPalette::ButtonText, text},
             {QPalette::BrightText, Qt::white}, {QPalette::Highlight, QColor(0x00, 0x63, 0xb1)},
             {QPalette::HighlightedText, Qt::white}, {QPalette::Light, QColor(0x5a, 0x5a, 0x5a)},
             {QPalette::Midlight, QColor(0x48, 0x48, 0x48)}, {QPalette::Mid, QColor(0x30, 0x30, 0x30)},
             {QPalette::Dark, QColor(0x1a, 0x1a, 0x1a)}, {QPalette::Shadow, Qt::black},
             {QPalette::ToolTipBase, QColor(0x2d, 0x2d, 0x2d)}, {QPalette::ToolTipText, text},
             {QPalette::PlaceholderText, grey}})
        p.setColor(role, colour);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, grey);
    return p;
}

// Windows' high-contrast black scheme.
QPalette HighContrastBlackPalette()
{
    QPalette p;
    for (auto [role, colour] : std::initializer_list<std::pair<QPalette::ColorRole, QColor>>{
             {QPalette::Window, Qt::black}, {QPalette::WindowText, Qt::white}, {QPalette::Base, Qt::black},
             {QPalette::AlternateBase, Qt::black}, {QPalette::Text, Qt::white}, {QPalette::Button, Qt::black},
             {QPalette::ButtonText, Qt::white}, {QPalette::BrightText, Qt::white},
             {QPalette::Highlight, QColor(0x1a, 0xeb, 0xff)}, {QPalette::HighlightedText, Qt::black},
             {QPalette::Light, Qt::white}, {QPalette::Midlight, Qt::white}, {QPalette::Mid, Qt::white},
             {QPalette::Dark, Qt::white}, {QPalette::Shadow, Qt::white}, {QPalette::ToolTipBase, Qt::black},
             {QPalette::ToolTipText, Qt::white}, {QPalette::PlaceholderText, QColor(0x3f, 0xf2, 0x3f)}})
        p.setColor(role, colour);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0x3f, 0xf2, 0x3f));
    return p;
}

// The lowest contrast found in a window, and where.
struct TLowest {
    double Ratio = 21.0;
    QString Where;
    QColor Ink, Background;
    int Measured = 0; // areas and glyphs measured
};

// How a control's text is measured. A control drawn in one text colour is measured as a whole:
// its ink is its pixel of most contrast. (Glyph by glyph, a thin stem that the font's
// fractional placement splits over two columns, as in "i", would read as a paler ink than the
// one it is drawn in.) A list row, whose prices may have colours of their own, is measured
// glyph by glyph: each run of columns holding ink is a glyph (or a few that touch) measured
// alone; runs of fewer than four pixels (a dot) are passed over. Its font is of fixed pitch,
// whose stems fall on whole pixels.
enum class TMeasure { Whole, ByGlyph };

// Measures the text in `area` of `image`, whose background is the commonest colour there.
void MeasureArea(const QImage &image, QRect area, const QString &where, TLowest &lowest,
                 TMeasure measure = TMeasure::Whole)
{
    area &= image.rect();
    if (area.isEmpty())
        return;
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    const QColor bg = QColor::fromRgb(background);
    QColor ink;
    double best = 1.0;
    int pixels = 0;
    const auto endRun = [&] {
        if (pixels >= 4) {
            ++lowest.Measured;
            if (best < lowest.Ratio)
                lowest = {best, where, ink, bg, lowest.Measured};
        }
        best = 1.0;
        pixels = 0;
    };
    for (int x = area.left(); x <= area.right(); ++x) {
        int inColumn = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const QRgb rgb = image.pixel(x, y) | 0xff000000u;
            const double ratio = ContrastRatio(QColor::fromRgb(rgb), bg);
            if (rgb == background || ratio < 1.05)
                continue;
            ++inColumn;
            if (ratio > best) {
                best = ratio;
                ink = QColor::fromRgb(rgb);
            }
        }
        pixels += inColumn;
        if (inColumn == 0 && measure == TMeasure::ByGlyph)
            endRun();
    }
    endRun();
}

// Where each text-bearing control draws its text, in `window`'s coordinates.
void MeasureWindow(QWidget *window, TLowest &lowest)
{
    const QImage image = window->grab().toImage();
    if (!qEnvironmentVariableIsEmpty("SOWTALLY_CONTRAST_GRABS"))
        image.save(qEnvironmentVariable("SOWTALLY_CONTRAST_GRABS") + u'/' + window->objectName() + u'_' +
                   QString::number(lowest.Measured) + QStringLiteral(".png"));
    const auto inWindow = [window](QWidget *w, QRect r) { return QRect(w->mapTo(window, r.topLeft()), r.size()); };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->window() != window)
            continue;
        const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        if (auto *list = qobject_cast<QListWidget *>(w)) {
            const auto *drawing = qobject_cast<const TRowDelegate *>(list->itemDelegate());
            for (int row = 0; row < list->count(); ++row) {
                QRect r = list->visualItemRect(list->item(row)).adjusted(1, 1, -1, -1);
                // Every row of these catalogues has an icon; the text begins right of it.
                if (drawing)
                    r.setLeft(r.left() + drawing->RowHeight() + 4);
                MeasureArea(image, inWindow(list->viewport(), r), name + QStringLiteral(" row %1").arg(row), lowest,
                            TMeasure::ByGlyph);
            }
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            QRect r = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            if (const auto *drawing = qobject_cast<const TRowDelegate *>(combo->itemDelegate()))
                r.setLeft(r.left() + drawing->RowHeight() + 4);
            MeasureArea(image, inWindow(combo, r.adjusted(1, 1, -1, -1)), name, lowest);
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            MeasureArea(image, inWindow(label, label->contentsRect()), name, lowest);
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            MeasureArea(image, inWindow(edit, edit->rect().adjusted(3, 3, -3, -3)), name, lowest);
        } else if (auto *radio = qobject_cast<QRadioButton *>(w)) {
            QStyleOptionButton option;
            option.initFrom(radio);
            // Right of the round mark and its antialiased rim.
            const QRect mark = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio);
            MeasureArea(image, inWindow(radio, radio->rect().adjusted(mark.right() + 3, 0, 0, 0)), name, lowest);
        } else if (auto *button = qobject_cast<QPushButton *>(w)) {
            MeasureArea(image, inWindow(button, button->rect().adjusted(4, 4, -4, -4)), name, lowest);
        } else if (auto *bar = qobject_cast<QMenuBar *>(w)) {
            for (QAction *a : bar->actions())
                MeasureArea(image, inWindow(bar, bar->actionGeometry(a)), name + u' ' + a->text(), lowest);
        } else if (auto *gauge = qobject_cast<TGauge *>(w)) {
            const int filled = static_cast<int>(std::int64_t{gauge->width()} * gauge->Progress() / gauge->MaxValue());
            MeasureArea(image, inWindow(gauge, QRect(0, 0, filled, gauge->height())), name + QStringLiteral(" bar"), lowest);
            MeasureArea(image, inWindow(gauge, QRect(filled, 0, gauge->width() - filled, gauge->height())), name, lowest);
        }
    }
}

enum class TPaletteKind { DefaultLight, Dark, HighContrastBlack };

class Palettes : public TUiFixture, public ::testing::WithParamInterface<TPaletteKind> {
protected:
    void SetUp() override
    {
        TUiFixture::SetUp();
        FOriginal = QApplication::palette();
        if (GetParam() == TPaletteKind::Dark)
            QApplication::setPalette(DarkPalette());
        else if (GetParam() == TPaletteKind::HighContrastBlack)
            QApplication::setPalette(HighContrastBlackPalette());
        WriteFile(QStringLiteral("corps.cfg"), CorpsFile);
        WriteFile(QStringLiteral("rewards.cfg"), RewardsFile);
        WriteIcon(QStringLiteral("corps"), QStringLiteral("rose"), QColor(0xc0, 0x30, 0x30));
        WriteIcon(QStringLiteral("rewards"), QStringLiteral("iron"), Qt::gray);
        WriteIcon(QStringLiteral("rewards"), QStringLiteral("silk"), QColor(0x40, 0x80, 0x40));
        ExpectModalNamed(QStringLiteral("frmAbout"));
    }
    void TearDown() override
    {
        TUiFixture::TearDown();
        QApplication::setPalette(FOriginal);
    }

    static const char *PaletteName()
    {
        switch (GetParam()) {
        case TPaletteKind::DefaultLight: return "default light";
        case TPaletteKind::Dark: return "dark";
        case TPaletteKind::HighContrastBlack: return "high-contrast black";
        }
        return "";
    }

    // Every window's lowest contrast, printed as a line of the table.
    void Report(const char *window, const TLowest &lowest)
    {
        std::printf("contrast, %s palette, %s: lowest %.2f:1 (%s, ink %s on %s; %d areas and glyphs)\n", PaletteName(),
                    window, lowest.Ratio, qPrintable(lowest.Where), qPrintable(lowest.Ink.name()),
                    qPrintable(lowest.Background.name()), lowest.Measured);
        EXPECT_GE(lowest.Measured, 7) << window << ": too little text was measured";
        if (GetParam() != TPaletteKind::DefaultLight) {
            EXPECT_GE(lowest.Ratio, kReadableContrast) << window << ": " << lowest.Where.toStdString();
        }
    }

    QPalette FOriginal;
};

// Whether the control's text is drawn in black: its darkest pixels are, up to the few levels
// that the font's rendering leaves even in a solid stroke.
bool DrawnInBlack(QWidget *control)
{
    const QImage image = control->grab().toImage();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            darkest = std::min(darkest, std::max({c.red(), c.green(), c.blue()}));
        }
    return darkest <= 4;
}

TEST_P(Palettes, EveryTextOfEveryWindowIsReadable)
{
#ifdef _WIN32
    if (GetParam() != TPaletteKind::DefaultLight)
        GTEST_SKIP() << "the Windows styles draw their controls in the system's theme colours, not in a palette set by the program: a dark palette reaches them only as a system colour scheme";
#endif
    TfrmMain &w = OpenWithEditors();
    ClickRow(w.CorpsList, 1);
    w.mCostColor->trigger();
    QTest::keyClicks(w.CorpsCount, QStringLiteral("12345678"));
    ASSERT_FALSE(w.Leftover->text().isEmpty());
    QCoreApplication::processEvents();
    TLowest main;
    MeasureWindow(&w, main);
    // The gauge, where the leftover line is while a load or save runs.
    w.BeginProgress(10);
    for (int i = 0; i < 4; ++i)
        w.StepProgress();
    MeasureWindow(&w, main);
    w.EndProgress();
    Report("main window", main);

    if (GetParam() == TPaletteKind::DefaultLight) {
        // The design's black text, where the design says black.
        EXPECT_TRUE(DrawnInBlack(w.Label1));
        EXPECT_TRUE(DrawnInBlack(w.CorpsCount));
    }

    TLowest corps, rewards, about;
    InEditor(w.mCorps, CorpsEditor.get(), [&] {
        ClickRow(CorpsEditor->CorpsList, 2);
        QCoreApplication::processEvents();
        MeasureWindow(CorpsEditor.get(), corps);
    });
    Report("crop editor", corps);
    InEditor(w.mRewards, RewardsEditor.get(), [&] {
        ClickRow(RewardsEditor->RewardList, 1);
        QCoreApplication::processEvents();
        MeasureWindow(RewardsEditor.get(), rewards);
        if (GetParam() == TPaletteKind::DefaultLight) {
            EXPECT_TRUE(DrawnInBlack(RewardsEditor->Label1));
        }
    });
    Report("reward editor", rewards);

    WithModal<TfrmAbout>([&] { Choose(w.mAbout); }, [&](TfrmAbout &box) {
        QCoreApplication::processEvents();
        MeasureWindow(&box, about);
        box.accept();
    });
    Report("About box", about);
}

INSTANTIATE_TEST_SUITE_P(, Palettes,
                         ::testing::Values(TPaletteKind::DefaultLight, TPaletteKind::Dark,
                                           TPaletteKind::HighContrastBlack),
                         [](const auto &info) {
                             switch (info.param) {
                             case TPaletteKind::DefaultLight: return std::string("DefaultLight");
                             case TPaletteKind::Dark: return std::string("Dark");
                             case TPaletteKind::HighContrastBlack: return std::string("HighContrastBlack");
                             }
                             return std::string();
                         });

} // namespace
