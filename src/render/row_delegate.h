#pragma once
// The six kinds of owner-drawn rows and the delegate that the list boxes and drop-down lists of
// the windows install. A row's text is mapped to DrawListItem's arguments by RowArguments;
// the delegate only picks colours and dispatches.

#include "render/utils.h"

#include <QStyledItemDelegate>
#include <cstdint>
#include <string>

class QComboBox;
class QListWidget;
class TCatalogue;
class TIconStore;
struct TViewSettings;

enum class TRowKind {
    MainCorps,          // main window's crop list
    EditorCorps,        // crop editor's crop list
    RewardDropDown,     // crop editor's two reward drop-down lists
    CorpsIconDropDown,  // crop editor's icon drop-down list (crop icon files)
    EditorReward,       // reward editor's reward list
    RewardIconDropDown, // reward editor's icon drop-down list (reward icon files)
};

// What DrawListItem is given for one row.
struct TRowArguments {
    std::int32_t Level = 0;
    std::int32_t Price = 0;
    std::string IconName;
    std::string Quality;
    std::string Name;

    bool operator==(const TRowArguments &) const = default;
};

// Maps a row's text (Windows-1251 bytes) to its drawing arguments:
//  crop rows: FindCorps on the whole text, then SplitQuality of the text; the crop's icon,
//    level and price;
//  reward rows: FindReward; the text as name, no quality; the reward's icon and price;
//  icon rows: no lookup; the text is both name and icon name.
// A text the catalogue does not hold gets no icon name, level 0 and price 0; in the reward
// editor's list it loses its name as well.
TRowArguments RowArguments(TRowKind kind, const std::string &rowText, const TCatalogue &catalogue);

// The fixed row height of each kind's control: 21, 17, 14, 14, 17, 14.
int ItemHeight(TRowKind kind);

// Draws every row of a QListWidget or of a QComboBox's drop-down list (and, once attached, the
// closed combo box's face) through DrawListItem. The catalogue, store and View marks are
// borrowed and must outlive the delegate; the delegate is usually parented to the control it
// serves (Attach does not take or change ownership). Selected rows get the palette's highlight and
// highlighted-text colours, others its base and text colours; the row holding the keyboard
// focus gets a dotted focus frame along its edges afterwards, which leaves its background as
// it is. Row height is fixed.
// An error of the row drawing (an undecodable icon) ends that row's drawing and is raised
// again from the event loop after the paint, never out of the paint itself.
class TRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TRowDelegate(TRowKind kind, const TCatalogue &catalogue, TIconStore &icons,
                 const TViewSettings &view, int rowHeight, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Installs the delegate on the list, with uniform row heights.
    void Attach(QListWidget &list);
    // Installs the delegate on the combo box's drop-down list and draws the closed box's
    // selected entry through DrawListItem as well.
    void Attach(QComboBox &combo);

    // Draws one row of text `rowText` (as shown, Unicode) over `rect`: fills with the colours
    // for `state`, calls DrawListItem with `font`, then the focus frame when focused.
    void DrawRow(QPainter &painter, const QRect &rect, const QString &rowText, TOwnerDrawState state,
                 const QFont &font, const QPalette &palette, QPalette::ColorGroup group) const;

    // What a row says to an assistive technology. The text is the row's drawn text, piece for
    // piece as DrawRow draws it under the current View marks ("12.Ripe Rose(1,500)"); the
    // description gives the same facts in words ("Ripe Rose, уровень 12, цена 1500"), and is
    // empty for a row that shows a name alone.
    QString AccessibleText(const QString &rowText) const;
    QString AccessibleDescription(const QString &rowText) const;

    TRowKind Kind() const { return FKind; }
    int RowHeight() const { return FRowHeight; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PaintComboFace(QComboBox &combo) const;

    TRowKind FKind;
    const TCatalogue &FCatalogue;
    TIconStore &FIcons;
    const TViewSettings &FView;
    int FRowHeight;
};
