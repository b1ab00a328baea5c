#include "render/row_delegate.h"

#include "model/byte_text.h"
#include "model/catalogue.h"
#include "model/cp1251.h"
#include "render/label_format.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <exception>

TRowArguments RowArguments(TRowKind kind, const std::string &rowText, const TCatalogue &catalogue)
{
    TRowArguments args;
    switch (kind) {
    case TRowKind::MainCorps:
    case TRowKind::EditorCorps: {
        // The lookup takes the whole text; the quality word is split off only afterwards.
        const int i = catalogue.FindCorps(rowText);
        args.Name = rowText;
        args.Quality = SplitQuality(args.Name);
        if (i >= 0) {
            const TCorps &corps = catalogue.CorpsData[static_cast<std::size_t>(i)];
            args.IconName = corps.Icon;
            args.Level = corps.Level;
            args.Price = corps.Cost;
        }
        break;
    }
    case TRowKind::RewardDropDown:
    case TRowKind::EditorReward: {
        const int i = catalogue.FindReward(rowText);
        if (i >= 0) {
            const TReward &reward = catalogue.RewardData[static_cast<std::size_t>(i)];
            args.IconName = reward.Icon;
            args.Price = reward.Cost;
            args.Name = rowText;
        } else if (kind == TRowKind::RewardDropDown) {
            args.Name = rowText;
        }
        break;
    }
    case TRowKind::CorpsIconDropDown:
    case TRowKind::RewardIconDropDown:
        args.IconName = rowText;
        args.Name = rowText;
        break;
    }
    return args;
}

int ItemHeight(TRowKind kind)
{
    switch (kind) {
    case TRowKind::MainCorps:
        return 21;
    case TRowKind::EditorCorps:
    case TRowKind::EditorReward:
        return 17;
    case TRowKind::RewardDropDown:
    case TRowKind::CorpsIconDropDown:
    case TRowKind::RewardIconDropDown:
        return 14;
    }
    return 17;
}

namespace {

// Restores the painter however the row drawing ends (an undecodable icon throws).
class TPainterGuard {
public:
    explicit TPainterGuard(QPainter &painter) : FPainter(painter) { FPainter.save(); }
    ~TPainterGuard() { FPainter.restore(); }
    TPainterGuard(const TPainterGuard &) = delete;
    TPainterGuard &operator=(const TPainterGuard &) = delete;

private:
    QPainter &FPainter;
};

// Qt's own painting code does not unwind: an error leaving a paint event would leave its
// painters open. An error of the row drawing (an undecodable icon) is raised again from the
// event loop once the paint is over, where the application's error handling takes it.
void RaiseAfterPaint(std::exception_ptr error)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [error] { std::rethrow_exception(error); }, Qt::QueuedConnection);
}

// The focus rectangle of a Windows list row: a dotted frame one pixel wide along the row's
// edges, every other pixel in the row's text colour, and nothing filled. (Styles draw their
// own; Fusion's fills the row with a pale highlight that looks like a selection.)
void DrawFocusFrame(QPainter &painter, const QRect &rect, const QColor &colour)
{
    if (rect.width() < 1 || rect.height() < 1)
        return;
    TPainterGuard guard(painter);
    const auto dot = [&](int x, int y) {
        if (((x - rect.left()) + (y - rect.top())) % 2 == 0)
            painter.fillRect(x, y, 1, 1, colour);
    };
    for (int x = rect.left(); x <= rect.right(); ++x) {
        dot(x, rect.top());
        dot(x, rect.bottom());
    }
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        dot(rect.left(), y);
        dot(rect.right(), y);
    }
}

// A selected row has the system's highlight whether or not its window is active, as an
// owner-drawn list of the platform has it; the Windows palette's inactive highlight is a pale
// grey that hides the selection. Only a disabled list is drawn greyed.
QPalette::ColorGroup GroupOf(QStyle::State state)
{
    return (state & QStyle::State_Enabled) ? QPalette::Active : QPalette::Disabled;
}

} // namespace

TRowDelegate::TRowDelegate(TRowKind kind, const TCatalogue &catalogue, TIconStore &icons,
                           const TViewSettings &view, int rowHeight, QObject *parent)
    : QStyledItemDelegate(parent), FKind(kind), FCatalogue(catalogue), FIcons(icons), FView(view),
      FRowHeight(rowHeight)
{
}

void TRowDelegate::DrawRow(QPainter &painter, const QRect &rect, const QString &rowText,
                           TOwnerDrawState state, const QFont &font, const QPalette &palette,
                           QPalette::ColorGroup group) const
{
    const TRowArguments args = RowArguments(FKind, ToCp1251(rowText), FCatalogue);
    const QColor text = palette.color(group, state.Selected ? QPalette::HighlightedText : QPalette::Text);
    {
        TPainterGuard guard(painter);
        painter.setFont(font);
        painter.setBrush(palette.brush(group, state.Selected ? QPalette::Highlight : QPalette::Base));
        painter.setPen(text);
        DrawListItem(painter, rect, state, args.Level, args.Price, args.IconName, args.Quality,
                     args.Name, FView, FIcons, ToneOf(palette));
    }
    if (state.Focused)
        DrawFocusFrame(painter, rect, text);
}

QString TRowDelegate::AccessibleText(const QString &rowText) const
{
    const TRowArguments args = RowArguments(FKind, ToCp1251(rowText), FCatalogue);
    return RowText(RowPieces(args.Level, args.Price, args.Quality, args.Name, FView));
}

QString TRowDelegate::AccessibleDescription(const QString &rowText) const
{
    const TRowArguments args = RowArguments(FKind, ToCp1251(rowText), FCatalogue);
    const bool level = args.Level > 0 && FView.mLevel;
    const bool price = args.Price > 0 && FView.mCost;
    if (!level && !price)
        return QString();
    // The name as the catalogue spells it, quality first, whatever order the row draws.
    QString text = FromCp1251(TrimBlanks(args.Quality + " " + args.Name));
    if (level)
        text += QStringLiteral(", уровень %1").arg(args.Level);
    if (price)
        text += QStringLiteral(", цена %1").arg(args.Price);
    return text;
}

void TRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    const TOwnerDrawState state{(option.state & QStyle::State_Selected) != 0,
                                (option.state & QStyle::State_HasFocus) != 0};
    try {
        DrawRow(*painter, option.rect, index.data(Qt::DisplayRole).toString(), state, option.font,
                option.palette, GroupOf(option.state));
    } catch (...) {
        RaiseAfterPaint(std::current_exception());
    }
}

QSize TRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), FRowHeight);
}

void TRowDelegate::Attach(QListWidget &list)
{
    list.setItemDelegate(this);
    list.setUniformItemSizes(true);
}

void TRowDelegate::Attach(QComboBox &combo)
{
    combo.setItemDelegate(this);
    combo.installEventFilter(this);
}

bool TRowDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        if (auto *combo = qobject_cast<QComboBox *>(watched); combo != nullptr && !combo->isEditable()) {
            PaintComboFace(*combo);
            return true;
        }
    }
    // A combo box is no editor of this delegate: its keys (Tab, Enter, Escape) and its focus
    // are its own, not an editor's to commit or close.
    if (qobject_cast<QComboBox *>(watched) != nullptr)
        return false;
    return QStyledItemDelegate::eventFilter(watched, event);
}

void TRowDelegate::PaintComboFace(QComboBox &combo) const
{
    QPainter painter(&combo);
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = false;
    option.frame = combo.hasFrame();
    option.subControls = QStyle::SC_All;
    if (combo.view() != nullptr && combo.view()->isVisible())
        option.state |= QStyle::State_On;
    combo.style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, &combo);
    if (combo.currentIndex() < 0)
        return;

    // The entry is drawn as a row of the fixed height, centred in the box's text field; while
    // the box holds the focus it is drawn selected and focused.
    const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, &combo);
    const int height = std::min(FRowHeight, field.height());
    const QRect row(field.left(), field.top() + (field.height() - height) / 2, field.width(), height);
    const bool focused = combo.hasFocus() && !(option.state & QStyle::State_On);
    try {
        DrawRow(painter, row, combo.currentText(), TOwnerDrawState{focused, focused}, combo.font(),
                combo.palette(), GroupOf(option.state));
    } catch (...) {
        RaiseAfterPaint(std::current_exception());
    }
}
