/*
 * Checks owner-drawn list rows pixel by pixel: a reference painter draws the expected row from a
 * plain rule, DrawListItem draws the real one, and the two images must agree. RowDrawingTest
 * supplies a temporary icon folder, the icon store over it and the Draw helper, and the layout,
 * colour, icon and delegate tests build on it. A separate table test covers the step before
 * drawing, where RowArguments turns a row's text into level, price, icon, quality and name. The
 * last tests run TRowDelegate, both directly on an image and attached to real Qt controls. The
 * pixel counts rely on fonts without antialiasing and on flat icon colours.
 */
#include "icon_fixtures.h"
#include "model/catalogue.h"
#include "render/fonts.h"
#include "render/icon_store.h"
#include "render/row_delegate.h"
#include "render/utils.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr QRgb kBackground = qRgb(255, 255, 255);
constexpr QRgb kText = qRgb(0, 0, 0);
// Differs from the background, the text and the price colours in the tables below, so that
// counting its pixels finds the icon alone.
constexpr QRgb kIcon = qRgb(0, 150, 90);

// Aliased text, so that every inked pixel is exactly the pen colour.
QFont Aliased(QFont font)
{
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}
// The drop-down lists' font (the dialogs' Arial) and the list boxes' (Terminal).
QFont RowFont()
{
    InstallFontSubstitutes();
    return Aliased(ArialFont());
}
QFont ListFont()
{
    InstallFontSubstitutes();
    return Aliased(TerminalFont());
}

// A run of text drawn with one pen. The default colour lets the layout test give texts only; the
// colour test sets a pen for each piece.
struct TPiece {
    QString Text;
    QRgb Colour = kText;
};

// The row as it should look, built from first principles: background, a solid icon square of
// side H - 2 at (left + 2, top + 1), and the pieces one after another from X = 2 (no icon) or
// H + 6, with their tops at Y = (H - T) / 2 + top + 1. T, the height of the text "W", is the
// height of the font's line, ascent + descent, as a text's height is measured on Windows; not
// the letter's outline.
QImage ExpectedRow(QSize canvas, QRect row, bool icon, const std::vector<TPiece> &pieces,
                   QRgb background = kBackground, const QFont &font = RowFont())
{
    QImage image(canvas, QImage::Format_RGB32);
    // The canvas outside the row keeps kBackground even when the row has another colour, so a row
    // drawn beyond its rectangle fails the comparison.
    image.fill(kBackground);
    QPainter p(&image);
    p.fillRect(row, QColor(background));
    p.setFont(font);
    const QFontMetrics metrics(font);
    const int h = row.height();
    if (icon)
        p.fillRect(QRect(row.left() + 2, row.top() + 1, h - 2, h - 2), QColor(kIcon));
    // For a row 21 high the icon is 19 x 19 and the text starts at X = 27; for one 14 high they
    // are 12 x 12 and 20.
    int x = icon ? h + 6 : 2;
    const int t = metrics.ascent() + metrics.descent();
    // The division truncates towards zero, which matters when the font is taller than the row:
    // with H = 14 and T = 17, -3 / 2 is -1 and the text's top falls on the row's top, where
    // rounding down would put it one pixel higher.
    const int y = (h - t) / 2 + row.top() + 1;
    for (const TPiece &piece : pieces) {
        p.setPen(QColor(piece.Colour));
        // drawText takes the baseline at a QPoint, not the top, hence the added ascent.
        p.drawText(QPoint(row.left() + x, y + metrics.ascent()), piece.Text);
        // Advances are whole pixels summed piece by piece, so the way a row is cut into pieces is
        // part of the expected result: joining two of them could shift what follows.
        x += metrics.horizontalAdvance(piece.Text);
    }
    return image;
}

// Counts exact matches, alpha included: qRgb gives alpha 255, and so does a pixel read from a
// Format_RGB32 image. An antialiased edge pixel would not be counted.
int CountColour(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

// Common ground of the drawing tests: an icon folder that lives as long as one test, and a helper
// that paints one row into a fresh image.
class RowDrawingTest : public testing::Test {
protected:
    QTemporaryDir Dir;
    // Must stay declared after Dir: members are initialised in this order and the store takes
    // Dir's path. On destruction the store goes first, then the folder.
    TIconStore Icons{Dir.path()};

    void SetUp() override
    {
        // Written after the store has been constructed, so the store has to find the file when a
        // row asks for it. A solid image keeps its one colour when averaged down, which makes
        // exact pixel counts possible.
        WriteFile(Dir.path() + "/icons/corps/Potato.png", PngBytes(SolidImage(32, 32, kIcon)));
    }

    // Draws one row the way the lists do: the painter's brush and pen are the row's colours.
    QImage Draw(QSize canvas, QRect row, TOwnerDrawState state, std::int32_t level, std::int32_t price,
                const std::string &icon, const std::string &quality, const std::string &name,
                const TViewSettings &view, QRgb background = kBackground, QRgb text = kText,
                const QFont &font = RowFont())
    {
        QImage image(canvas, QImage::Format_RGB32);
        // Only the brush carries the row's background; the canvas stays kBackground, as in
        // ExpectedRow, so the two images can be compared whole.
        image.fill(kBackground);
        QPainter p(&image);
        p.setFont(font);
        p.setBrush(QColor(background));
        p.setPen(QColor(text));
        DrawListItem(p, row, state, level, price, icon, quality, name, view, Icons);
        // A coloured price needs a pen of its own, and a caller drawing further rows with the same
        // painter would inherit it if the row's text colour were not put back.
        EXPECT_EQ(p.pen().color().rgb(), text) << "pen not restored";
        return image;
    }
};

struct TLayoutCase {
    const char *label;
    TViewSettings view;
    std::int32_t level, price;
    std::string icon, quality, name;
    bool expectIcon;
    std::vector<QString> pieces;
};

// Every row height the windows use, with the font of the lists that have it: the main crop list
// (21) and the editors' lists (17) in Terminal, the editors' drop-down lists (14) in Arial.
struct TRowSize {
    const char *label;
    int height;
    // A function rather than a QFont: the table below is initialised before main runs, when there
    // is no QGuiApplication yet, and Qt needs one to make a font.
    QFont (*font)();
};
const TRowSize kRowSizes[] = {{"Main21", 21, ListFont}, {"Editor17", 17, ListFont}, {"DropDown14", 14, RowFont}};

// GoogleTest picks these overloads up by argument-dependent lookup and prints the label for a
// failed case, instead of the raw bytes of the struct.
void PrintTo(const TLayoutCase &c, std::ostream *os) { *os << c.label; }
void PrintTo(const TRowSize &s, std::ostream *os) { *os << s.label; }

class RowLayoutTest : public RowDrawingTest,
                      public testing::WithParamInterface<std::tuple<TLayoutCase, TRowSize>> {};

TEST_P(RowLayoutTest, MatchesTheRowRule)
{
    const auto &[c, size] = GetParam();
    const QFont font = size.font();
    // The row sits inside a larger canvas, so that the row's own left and top must be used.
    const QSize canvas(200, 30);
    // With the tallest row, 21, the rectangle ends at 176 x 25 inside the 200 x 30 canvas, so
    // there is a margin on all four sides where stray pixels would show.
    const QRect row(7, 4, 169, size.height);
    std::vector<TPiece> pieces;
    for (const QString &text : c.pieces)
        pieces.push_back({text});
    const QImage expected = ExpectedRow(canvas, row, c.expectIcon, pieces, kBackground, font);
    const QImage actual =
        Draw(canvas, row, {}, c.level, c.price, c.icon, c.quality, c.name, c.view, kBackground, kText, font);
    // Without this, a font that draws nothing would leave both images without text and the
    // comparison would pass for the wrong reason.
    ASSERT_GT(CountColour(expected, kText), 0) << "the reference draws no text";
    const int side = size.height - 2;
    // The whole-image comparison below covers this too, but a count tells whether the icon is the
    // part that differs: 361 pixels for a row of 21, 225 for 17, 144 for 14.
    EXPECT_EQ(CountColour(actual, kIcon), c.expectIcon ? side * side : 0);
    EXPECT_TRUE(actual == expected);
}

const TViewSettings kDefault{};                                     // level, price, quality first
// The flags in order: show the level, show the price, name before quality, price in colour. The
// last is off in all of these, so the layout cases expect a single text colour.
const TViewSettings kNoLevel{false, true, false, false};
const TViewSettings kNoCost{true, false, false, false};
const TViewSettings kNameFirst{true, true, true, false};

// A one-digit level is followed by a space, "5. ", so that it takes as many characters as "12."
// and the names line up in a font of fixed pitch. Levels of zero or less are left out, and a price
// of zero takes its brackets with it. The brackets are pieces apart from the price because the
// price may have its own pen. Names arrive as Windows-1251 bytes: the seven bytes of the last case
// are the seven letters of the expected word.
const TLayoutCase kLayoutCases[] = {
        TLayoutCase{"FullCropRow", kDefault, 5, 1250, "Potato", "Ripe", "Potato", true, {"5. ", "Ripe Potato", "(", "1,250", ")"}},
        TLayoutCase{"TwoDigitLevelFillsTheColumn", kDefault, 12, 1250, "Potato", "Ripe", "Potato", true, {"12.", "Ripe Potato", "(", "1,250", ")"}},
        TLayoutCase{"NoIconFileStartsAtTwo", kDefault, 5, 1250, "Nothing", "Ripe", "Potato", false, {"5. ", "Ripe Potato", "(", "1,250", ")"}},
        TLayoutCase{"LevelHidden", kNoLevel, 5, 1250, "Potato", "", "Potato", true, {"Potato", "(", "1,250", ")"}},
        TLayoutCase{"LevelZeroNeverShown", kDefault, 0, 7, "Potato", "", "Potato", true, {"Potato", "(", "7", ")"}},
        TLayoutCase{"LevelNegativeNeverShown", kDefault, -1, 7, "Potato", "", "Potato", true, {"Potato", "(", "7", ")"}},
        TLayoutCase{"PriceHiddenNoBrackets", kNoCost, 5, 1250, "Potato", "", "Potato", true, {"5. ", "Potato"}},
        TLayoutCase{"PriceZeroNoBrackets", kDefault, 5, 0, "Potato", "", "Potato", true, {"5. ", "Potato"}},
        TLayoutCase{"LargePriceGrouped", kDefault, 0, 1234567, "", "", "Wheat", false, {"Wheat", "(", "1,234,567", ")"}},
        TLayoutCase{"QualityFirst", kDefault, 0, 0, "", "Mature", "Wheat", false, {"Mature Wheat"}},
        TLayoutCase{"NameFirst", kNameFirst, 0, 0, "", "Mature", "Wheat", false, {"Wheat", ", Mature"}},
        TLayoutCase{"NameFirstWithoutQuality", kNameFirst, 0, 0, "", "", "Wheat", false, {"Wheat"}},
        TLayoutCase{"NameTrimmed", kDefault, 0, 0, "", "", "  Wheat ", false, {"Wheat"}},
        TLayoutCase{"Cp1251Name", kDefault, 0, 0, "", "", "\xCF\xF8\xE5\xED\xE8\xF6\xE0", false, {QString::fromUtf8("Пшеница")}}};

// Each of the 14 layouts runs at each of the 3 row sizes, 42 tests in all, with names such as
// FullCropRow_Main21. GoogleTest needs the names unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RowLayoutTest,
                         testing::Combine(testing::ValuesIn(kLayoutCases), testing::ValuesIn(kRowSizes)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).label) + "_" + std::get<1>(info.param).label;
                         });

// The price takes the colour of its digit count, bright on the focused row; the brackets and
// everything after keep the row's text colour.
struct TColourCase {
    const char *label;
    std::int32_t price;
    // The price as it should read, written out by hand so that the expected text does not depend
    // on the program's own grouping.
    const char *grouped;
    bool focused;
    bool selected;
    std::optional<QRgb> colour; // nothing: the row's text colour
};

class PriceColourTest : public RowDrawingTest, public testing::WithParamInterface<TColourCase> {};

TEST_P(PriceColourTest, PriceAloneIsColoured)
{
    const TColourCase &c = GetParam();
    const QRgb background = c.selected ? qRgb(48, 96, 200) : kBackground;
    const QRgb text = c.selected ? qRgb(255, 255, 255) : kText;
    // The fourth flag turns price colours on; the level passed below is 0, so the row is only the
    // icon, the name and the bracketed price.
    const TViewSettings view{true, true, false, true};
    const QSize canvas(240, 21);
    const QRect row(0, 0, 240, 21);
    std::vector<TPiece> pieces{{"Potato", text}, {"(", text}, {c.grouped, c.colour.value_or(text)}, {")", text}};
    const QImage expected = ExpectedRow(canvas, row, true, pieces, background);
    // Mind the order: the state takes selected first and focused second, while the case table
    // lists focused before selected.
    const QImage actual = Draw(canvas, row, {c.selected, c.focused}, 0, c.price, "Potato", "", "Potato", view,
                               background, text);
    ASSERT_GT(CountColour(expected, c.colour.value_or(text)), 0);
    EXPECT_TRUE(actual == expected);
}

// Colours start at five digits and repeat every four: ten digits take the maroon of six, as 10 and
// 6 both leave 2 when divided by 4. Four digits stay uncoloured although eight are green. Focus
// alone picks the bright shade: the selected but unfocused six-digit row is still maroon.
// 2147483647 is the largest 32-bit price.
INSTANTIATE_TEST_SUITE_P(
    Cases, PriceColourTest,
    testing::Values(TColourCase{"FourDigitsKeepColour", 9999, "9,999", true, false, std::nullopt},
                    TColourCase{"FourDigitsKeepSelectedColour", 9999, "9,999", true, true, std::nullopt},
                    TColourCase{"FiveDigitsFocusedAqua", 12345, "12,345", true, true, qRgb(0, 255, 255)},
                    TColourCase{"FiveDigitsBlue", 12345, "12,345", false, false, qRgb(0, 0, 255)},
                    TColourCase{"SixDigitsFocusedFuchsia", 123456, "123,456", true, false, qRgb(255, 0, 255)},
                    TColourCase{"SixDigitsMaroon", 123456, "123,456", false, true, qRgb(128, 0, 0)},
                    TColourCase{"SevenDigitsFocusedYellow", 1234567, "1,234,567", true, false, qRgb(255, 255, 0)},
                    TColourCase{"SevenDigitsOlive", 1234567, "1,234,567", false, false, qRgb(128, 128, 0)},
                    TColourCase{"EightDigitsFocusedLime", 12345678, "12,345,678", true, false, qRgb(0, 255, 0)},
                    TColourCase{"EightDigitsGreen", 12345678, "12,345,678", false, false, qRgb(0, 128, 0)},
                    TColourCase{"TenDigitsMaroon", 2147483647, "2,147,483,647", false, false, qRgb(128, 0, 0)}),
    [](const testing::TestParamInfo<TColourCase> &info) { return info.param.label; });

TEST_F(RowDrawingTest, ColouredPriceNeedsTheViewMark)
{
    const QRect row(0, 0, 200, 21);
    // Focused and five digits long, this price would be aqua if the view asked for colours;
    // kDefault does not.
    const QImage plain = Draw(row.size(), row, {false, true}, 0, 12345, "", "", "Potato", kDefault);
    EXPECT_EQ(CountColour(plain, qRgb(0, 255, 255)), 0);
    EXPECT_GT(CountColour(plain, kText), 0);
}

TEST_F(RowDrawingTest, IconIsRowHeightLessTwoWhateverTheFileSize)
{
    // Stored under rewards, while the fixture's icon is under corps; Draw passes only the bare
    // name, so the store has to look in both folders. At 16 x 48 the file must also be squeezed,
    // not fitted, to fill the square.
    WriteFile(Dir.path() + "/icons/rewards/Tall.png", PngBytes(SolidImage(16, 48, kIcon)));
    for (int height : {21, 17, 14}) {
        const QRect row(3, 2, 120, height);
        const QImage image = Draw(QSize(130, 30), row, {}, 0, 0, "Tall", "", "", kDefault);
        EXPECT_EQ(CountColour(image, kIcon), (height - 2) * (height - 2)) << height;
        EXPECT_EQ(image.pixel(5, 3), kIcon) << height;                           // top-left corner
        // The icon starts at (3 + 2, 2 + 1) = (5, 3) and its side is height - 2, so its last pixel
        // lies height - 3 further on: (23, 21) for a row of 21.
        EXPECT_EQ(image.pixel(5 + height - 3, 3 + height - 3), kIcon) << height; // bottom-right
    }
}

// A damaged icon file is an error, unlike a missing one, which merely moves the text to the left
// as in NoIconFileStartsAtTwo.
TEST_F(RowDrawingTest, UndecodableIconLeavesTheBackgroundAndRaises)
{
    WriteFile(Dir.path() + "/icons/corps/Bad.png", WithBadIdatCrc(PngBytes(SolidImage(8, 8, kIcon))));
    const QRgb background = qRgb(10, 20, 30);
    QImage image(100, 17, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter p(&image);
    p.setBrush(QColor(background));
    EXPECT_THROW(DrawListItem(p, image.rect(), {}, 1, 1, "Bad", "", "Potato", kDefault, Icons), EImageError);
    p.end();
    // The row colour differs from the canvas fill, so a full count of 1700 shows that the
    // background was painted before the icon was read and that no text was drawn before the
    // exception.
    EXPECT_EQ(CountColour(image, background), 100 * 17);
}

// The six row kinds as the windows' lists hand their row texts over.
TCatalogue SampleCatalogue()
{
    TCatalogue c;
    // The two crops share the word Potato but differ in level, price and icon, so a lookup by the
    // wrong part of the text shows in the result. The icon names differ from the crop names, so
    // they can only come from the record.
    c.CorpsData.push_back({4, "Potato", 100, "Wood", "Iron", false, "potato_icon"});
    c.CorpsData.push_back({5, "Ripe Potato", 1250, "Wood", "Iron", false, "ripe_icon"});
    c.RewardData.push_back({"Wood", 30, "wood_icon"});
    return c;
}

struct TArgumentsCase {
    const char *label;
    TRowKind kind;
    std::string text;
    TRowArguments expected;
};

class RowArgumentsTest : public testing::TestWithParam<TArgumentsCase> {};

TEST_P(RowArgumentsTest, FromRowText)
{
    const TArgumentsCase &c = GetParam();
    const TRowArguments args = RowArguments(c.kind, c.text, SampleCatalogue());
    EXPECT_EQ(args.Level, c.expected.Level);
    EXPECT_EQ(args.Price, c.expected.Price);
    EXPECT_EQ(args.IconName, c.expected.IconName);
    EXPECT_EQ(args.Quality, c.expected.Quality);
    EXPECT_EQ(args.Name, c.expected.Name);
}

// Lookup ignores case, yet the name keeps the spelling of the row: "potato" finds Potato and stays
// "potato". An unknown crop still has its quality split off. The icon lists use the text itself as
// the icon's name and do not split it, so "Ripe Potato" stays whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowArgumentsTest,
    testing::Values(
        // The whole text is looked up before the quality is split: "Ripe Potato", not "Potato".
        TArgumentsCase{"MainCropLooksUpWholeText", TRowKind::MainCorps, "Ripe Potato", {5, 1250, "ripe_icon", "Ripe", "Potato"}},
        TArgumentsCase{"EditorCropPlain", TRowKind::EditorCorps, "potato", {4, 100, "potato_icon", "", "potato"}},
        TArgumentsCase{"UnknownCropKeepsItsName", TRowKind::MainCorps, "Mature Corn", {0, 0, "", "Mature", "Corn"}},
        TArgumentsCase{"RewardDropDown", TRowKind::RewardDropDown, "Wood", {0, 30, "wood_icon", "", "Wood"}},
        TArgumentsCase{"UnknownRewardInDropDownKeepsName", TRowKind::RewardDropDown, "Stone", {0, 0, "", "", "Stone"}},
        TArgumentsCase{"EditorReward", TRowKind::EditorReward, "Wood", {0, 30, "wood_icon", "", "Wood"}},
        TArgumentsCase{"UnknownRewardInEditorHasNoText", TRowKind::EditorReward, "Stone", {0, 0, "", "", ""}},
        TArgumentsCase{"CropIconList", TRowKind::CorpsIconDropDown, "Ripe Potato", {0, 0, "Ripe Potato", "", "Ripe Potato"}},
        TArgumentsCase{"RewardIconList", TRowKind::RewardIconDropDown, "wood_icon", {0, 0, "wood_icon", "", "wood_icon"}}),
    [](const testing::TestParamInfo<TArgumentsCase> &info) { return info.param.label; });

// The delegate inside real controls: fixed row heights, highlight colours on the selected row,
// and the reward editor's unknown rows drawn without text.
class RowDelegateTest : public RowDrawingTest {
protected:
    TCatalogue Catalogue = SampleCatalogue();
    TViewSettings View;

    static QRgb Colour(const QWidget &w, QPalette::ColorRole role)
    {
        // Reads the Active group, so the expected colours match only a control painted with that
        // group, or a palette whose groups agree.
        return w.palette().color(QPalette::Active, role).rgb();
    }
};

TEST_F(RowDelegateTest, ListRowsUseTheHighlightForTheSelectedRow)
{
    QListWidget list;
    list.setFont(RowFont());
    list.resize(169, 120);
    TRowDelegate delegate(TRowKind::MainCorps, Catalogue, Icons, View, ItemHeight(TRowKind::MainCorps));
    delegate.Attach(list);
    list.addItems({"Potato", "Ripe Potato", "Unknown"});
    list.item(1)->setSelected(true);
    list.show();

    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(list.visualItemRect(list.item(row)).height(), 21) << row;
    // visualItemRect gives viewport coordinates, so the viewport is grabbed rather than the list,
    // whose frame would shift every sample.
    const QImage image = list.viewport()->grab().toImage();
    const QRect selected = list.visualItemRect(list.item(1));
    const QRect plain = list.visualItemRect(list.item(0));
    // Sampled near the right edge to read the background: the row's text must end before this
    // point, so longer names or a wider font would upset the check.
    EXPECT_EQ(image.pixel(selected.right() - 3, selected.center().y()), Colour(list, QPalette::Highlight));
    EXPECT_EQ(image.pixel(plain.right() - 3, plain.center().y()), Colour(list, QPalette::Base));
    const QImage selectedRow = image.copy(selected);
    EXPECT_GT(CountColour(selectedRow, Colour(list, QPalette::HighlightedText)), 0);
}

TEST_F(RowDelegateTest, UnknownRewardShowsNoTextInTheEditorButDoesInTheDropDown)
{
    auto draw = [&](TRowKind kind) {
        TRowDelegate delegate(kind, Catalogue, Icons, View, 17);
        // The image starts uninitialised, so the full count of 150 * 17 below also requires the
        // delegate to paint the whole row itself.
        QImage image(150, 17, QImage::Format_RGB32);
        QPainter p(&image);
        QPalette palette;
        palette.setColor(QPalette::Base, QColor(kBackground));
        palette.setColor(QPalette::Text, QColor(kText));
        delegate.DrawRow(p, image.rect(), "Stone", {}, RowFont(), palette, QPalette::Active);
        return image;
    };
    EXPECT_EQ(CountColour(draw(TRowKind::EditorReward), kBackground), 150 * 17);
    EXPECT_GT(CountColour(draw(TRowKind::RewardDropDown), kText), 0);
}

// The row holding the focus gets a dotted frame on its edge pixels and nothing else: its
// background stays the background of a row that is not selected.
TEST_F(RowDelegateTest, TheFocusFrameLeavesTheRowAsItIsInside)
{
    TRowDelegate delegate(TRowKind::EditorCorps, Catalogue, Icons, View, 17);
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(kBackground));
    palette.setColor(QPalette::Text, QColor(kText));
    const auto draw = [&](TOwnerDrawState state) {
        QImage image(150, 17, QImage::Format_RGB32);
        QPainter p(&image);
        delegate.DrawRow(p, image.rect(), "Potato", state, RowFont(), palette, QPalette::Active);
        return image;
    };
    const QImage plain = draw({});
    // Potato costs 100 here, too few digits for focus to change the price's colour, so the frame
    // is the only difference to expect.
    const QImage focused = draw({false, true});
    const QRect inside = plain.rect().adjusted(1, 1, -1, -1);
    EXPECT_EQ(focused.copy(inside), plain.copy(inside));
    int dots = 0;
    for (int x = 0; x < 150; ++x)
        for (int y : {0, 16}) {
            const QRgb pixel = focused.pixel(x, y);
            EXPECT_TRUE(pixel == kBackground || pixel == kText) << x << "," << y;
            dots += pixel == kText;
        }
    // Two edges of 150 pixels with every second one inked give 75 + 75. The count also relies on
    // the row's text staying clear of the top and bottom lines.
    EXPECT_EQ(dots, 150); // every other pixel of both edges
}

TEST_F(RowDelegateTest, ComboBoxRowsAndFaceAreOwnerDrawn)
{
    QComboBox combo;
    combo.resize(160, 22);
    TRowDelegate delegate(TRowKind::CorpsIconDropDown, Catalogue, Icons, View, ItemHeight(TRowKind::CorpsIconDropDown));
    delegate.Attach(combo);
    combo.addItems({"Potato", "Nothing"});
    // The entry with an icon file has to be the current one, since the closed box draws the
    // current entry; "Nothing" has no file and would leave no icon to count.
    combo.setCurrentIndex(0);
    combo.show();
    EXPECT_EQ(combo.view()->sizeHintForRow(0), 14);
    // The closed box shows the entry's 12-pixel icon.
    EXPECT_EQ(CountColour(combo.grab().toImage(), kIcon), 12 * 12);
}

} // namespace
