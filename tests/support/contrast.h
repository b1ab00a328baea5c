#pragma once
// How readable the windows' text is: each window opened as a user opens it (the editors and the
// About box from the menu), painted (grab) and its text pixels measured against what is behind
// them, control by control, glyph by glyph, as a WCAG 2 contrast ratio. TContrastFixture walks
// every window over a catalogue that shows every price colour; the palette is the caller's (set
// by the test, or the system's).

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

#include <cstdint>
#include <cstdio>

// The lowest contrast found in a window, and where.
struct TLowest {
    double Ratio = 21.0;
    QString Where;
    QColor Ink, Background;
    int Measured = 0; // areas and glyphs measured
};

// How a control's text is measured. A control drawn in one text colour is measured as a whole:
// its ink is its pixel of most contrast, and a control with text that shows no ink at all has
// its text drawn in the background's colour, 1:1 (WholeIfAny: an area that may hold no text). (Glyph by glyph, a thin stem that the font's
// fractional placement splits over two columns, as in "i", would read as a paler ink than the
// one it is drawn in.) A list row, whose prices may have colours of their own, is measured
// glyph by glyph: each run of columns holding ink is a glyph (or a few that touch) measured
// alone; runs of fewer than four pixels (a dot) are passed over, and so is a run that the
// area's right edge cuts: of a glyph that the list clips there, what shows may be only its
// antialiased rim. Its font is of fixed pitch, whose stems fall on whole pixels.
enum class TMeasure { Whole, WholeIfAny, ByGlyph };

// Measures the text in `area` of `image`, whose background is the commonest colour there.
inline void MeasureArea(const QImage &image, QRect area, const QString &where, TLowest &lowest,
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
        if (measure == TMeasure::ByGlyph && inColumn == 0)
            endRun();
        else if (measure == TMeasure::ByGlyph && x == area.right())
            pixels = 0; // cut by the edge
    }
    if (measure == TMeasure::Whole && pixels < 4) {
        // Nothing drawn that differs from the background.
        pixels = 4;
        best = 1.0;
        ink = bg;
    }
    endRun();
}

inline TMeasure TextMeasure(const QString &text)
{
    return text.trimmed().isEmpty() ? TMeasure::WholeIfAny : TMeasure::Whole;
}

// Where each text-bearing control draws its text, in `window`'s coordinates.
inline void MeasureWindow(QWidget *window, TLowest &lowest)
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
            MeasureArea(image, inWindow(combo, r.adjusted(1, 1, -1, -1)), name, lowest, TextMeasure(combo->currentText()));
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            MeasureArea(image, inWindow(label, label->contentsRect()), name, lowest, TextMeasure(label->text()));
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            MeasureArea(image, inWindow(edit, edit->rect().adjusted(3, 3, -3, -3)), name, lowest, TextMeasure(edit->text()));
        } else if (auto *radio = qobject_cast<QRadioButton *>(w)) {
            QStyleOptionButton option;
            option.initFrom(radio);
            // Right of the round mark and its antialiased rim.
            const QRect mark = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio);
            MeasureArea(image, inWindow(radio, radio->rect().adjusted(mark.right() + 3, 0, 0, 0)), name, lowest,
                        TextMeasure(radio->text()));
        } else if (auto *button = qobject_cast<QPushButton *>(w)) {
            MeasureArea(image, inWindow(button, button->rect().adjusted(4, 4, -4, -4)), name, lowest,
                        TextMeasure(button->text()));
        } else if (auto *bar = qobject_cast<QMenuBar *>(w)) {
            for (QAction *a : bar->actions())
                MeasureArea(image, inWindow(bar, bar->actionGeometry(a)), name + u' ' + a->text(), lowest);
        } else if (auto *gauge = qobject_cast<TGauge *>(w)) {
            const int filled = static_cast<int>(std::int64_t{gauge->width()} * gauge->Progress() / gauge->MaxValue());
            MeasureArea(image, inWindow(gauge, QRect(0, 0, filled, gauge->height())), name + QStringLiteral(" bar"), lowest,
                        TMeasure::WholeIfAny);
            MeasureArea(image, inWindow(gauge, QRect(filled, 0, gauge->width() - filled, gauge->height())), name, lowest,
                        TMeasure::WholeIfAny);
        }
    }
}

// The lowest contrast of each window.
struct TWindowContrasts {
    TLowest Main, Corps, Rewards, About;
};

class TContrastFixture : public TUiFixture {
protected:
    void SetUp() override
    {
        TUiFixture::SetUp();
        // Four prices above 9999, one of each digit count modulo 4, so that every price colour
        // shows.
        WriteCatalogue(
            "[Ripe Rose]\r\nLevel=12\r\nIcon=rose\r\nCost=15000\r\nReward1=Iron\r\nReward2=Silk\r\nRewardType=0\r\n"
            "[Mature Wheat]\r\nLevel=5\r\nIcon=rose\r\nCost=150000\r\nReward1=Iron\r\nReward2=Silk\r\nRewardType=1\r\n"
            "[Young Oat]\r\nLevel=7\r\nIcon=rose\r\nCost=1500000\r\nReward1=Silk\r\nReward2=Iron\r\nRewardType=0\r\n"
            "[Ripe Plum]\r\nLevel=30\r\nIcon=rose\r\nCost=15000000\r\nReward1=Silk\r\nReward2=Iron\r\nRewardType=0\r\n",
            "[Iron]\r\nIcon=iron\r\nCost=1000\r\n[Silk]\r\nIcon=silk\r\nCost=500\r\n");
        WriteSampleIcons(QColor(0xc0, 0x30, 0x30), Qt::gray, QColor(0x40, 0x80, 0x40));
        ExpectModalNamed(QStringLiteral("frmAbout"));
    }

    // Opens the main window with its editors and measures it with a crop chosen, the prices in
    // colour and a count typed (the leftover line shown), and again with the gauge in the
    // leftover line's place.
    TLowest MeasureMainWindow()
    {
        TLowest lowest;
        TfrmMain &w = OpenWithEditors();
        ClickRow(w.CorpsList, 1);
        w.mCostColor->trigger();
        QTest::keyClicks(w.CorpsCount, QStringLiteral("12345678"));
        EXPECT_FALSE(w.Leftover->text().isEmpty());
        QCoreApplication::processEvents();
        MeasureWindow(&w, lowest);
        w.Progress().BeginProgress(10);
        for (int i = 0; i < 4; ++i)
            w.Progress().StepProgress();
        MeasureWindow(&w, lowest);
        w.Progress().EndProgress();
        return lowest;
    }

    // After MeasureMainWindow: measures each editor, shown from the menu, with a row chosen, and
    // the About box, shown from the menu.
    void MeasureDialogs(TWindowContrasts &lowest)
    {
        TfrmMain &w = *Window;
        InEditor(w.mCorps, CorpsEditor.get(), [&] {
            ClickRow(CorpsEditor->CorpsList, 2);
            QCoreApplication::processEvents();
            MeasureWindow(CorpsEditor.get(), lowest.Corps);
        });
        InEditor(w.mRewards, RewardsEditor.get(), [&] {
            ClickRow(RewardsEditor->RewardList, 1);
            QCoreApplication::processEvents();
            MeasureWindow(RewardsEditor.get(), lowest.Rewards);
        });

        WithModal<TfrmAbout>([&] { Choose(w.mAbout); }, [&](TfrmAbout &box) {
            QCoreApplication::processEvents();
            MeasureWindow(&box, lowest.About);
            box.accept();
        });
    }

    TWindowContrasts MeasureEveryWindow()
    {
        TWindowContrasts lowest;
        lowest.Main = MeasureMainWindow();
        MeasureDialogs(lowest);
        return lowest;
    }

    enum class TRequire { Measured, Readable };

    // Prints the window's lowest contrast as a line of the table, and expects its text measured
    // (and, when asked, readable: at kReadableContrast or more).
    static void Report(const char *palette, const char *window, const TLowest &lowest, TRequire require)
    {
        std::printf("contrast, %s palette, %s: lowest %.2f:1 (%s, ink %s on %s; %d areas and glyphs)\n", palette,
                    window, lowest.Ratio, qPrintable(lowest.Where), qPrintable(lowest.Ink.name()),
                    qPrintable(lowest.Background.name()), lowest.Measured);
        EXPECT_GE(lowest.Measured, 7) << window << ": too little text was measured";
        if (require == TRequire::Readable) {
            EXPECT_GE(lowest.Ratio, kReadableContrast) << window << ": " << lowest.Where.toStdString();
        }
    }
    static void Report(const char *palette, const TWindowContrasts &lowest, TRequire require)
    {
        Report(palette, "main window", lowest.Main, require);
        Report(palette, "crop editor", lowest.Corps, require);
        Report(palette, "reward editor", lowest.Rewards, require);
        Report(palette, "About box", lowest.About, require);
    }
};
