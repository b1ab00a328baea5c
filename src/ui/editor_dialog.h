#pragma once
// What the crop and reward list editors share: a sizeable tool window in the button-face
// colour, centred over the main window and running FormShow whenever it is shown, running
// FormClose and hiding (never destroyed) when closed with its caption bar or by the keyboard's
// close keys (Alt+F4, and Ctrl+W or Ctrl+F4 as the platform has it), anchored controls,
// no default or cancel button (Enter and Escape do nothing special), the lists of names they
// fill and pick from, and the add and del buttons, which work alike on either catalogue array.

#include "render/row_delegate.h"
#include "ui/controls.h"
#include "ui/program_context.h"

#include <QDialog>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

class QLineEdit;
class QPushButton;
class TCatalogue;
class TImage;

class TEditorDialog : public QDialog {
    Q_OBJECT
public:
    virtual void FormShow(QObject *sender) = 0;
    virtual void FormClose(QObject *sender) = 0;

    void done(int result) override;

protected:
    // `parent` is the main window: the dialog is centred over it whenever it is shown. The
    // dialog has a caption bar and close button only, the given client size, the button-face
    // colour and Arial 8 point.
    TEditorDialog(const TProgramContext &context, QWidget *parent, const char *objectName,
                  const QString &caption, QSize clientSize);

    // The edges the editors' controls are anchored to (FAnchors).
    static constexpr int kTop = TAnchors::Top;
    static constexpr int kRight = TAnchors::Right;
    static constexpr int kAll = TAnchors::All;

    template <class TControl>
    static TControl *Named(TControl *control, const char *name)
    {
        control->setObjectName(QLatin1String(name));
        return control;
    }
    // A push button that is never the default button.
    QPushButton *Button(const char *name, const char *text);
    // An edit in the face colour whose text keeps to its one line (its value goes to a
    // catalogue file).
    QLineEdit *Edit(const char *name, const char *text);
    // The row drawing of one kind of list, owned by the dialog.
    TRowDelegate *RowDrawer(TRowKind kind, const char *name);

    // The control's background (and, for a combo box, its drop-down list's) becomes the
    // button-face colour.
    static void UseFaceColour(QWidget &control);
    // Windows-1251 names as list entries.
    static QStringList ItemsFromNames(const std::vector<std::string> &names);
    // The names of catalogue records (TCorps or TReward), in array order, as list entries.
    template <class TRecord>
    static QStringList ItemsFromRecords(const std::vector<TRecord> &records)
    {
        std::vector<std::string> names;
        names.reserve(records.size());
        for (const TRecord &r : records)
            names.push_back(r.Name);
        return ItemsFromNames(names);
    }
    // Selects, from code, the first entry whose whole text equals `name` ignoring the case of
    // Latin and Cyrillic letters; no entry when there is none.
    static void SelectEntryByText(TComboBox &combo, std::string_view name);
    // The selected entry as Windows-1251 bytes; empty when no entry is selected.
    static std::string SelectedEntryName(const TComboBox &combo);

    // The position in the catalogue of the first record whose name `find` (FindCorps or
    // FindReward) finds for the selected row of `list`; -1 when no row is selected or no record
    // has that name.
    int FindSelected(const TListBox &list, int (TCatalogue::*find)(std::string_view) const) const;
    // `image` shows a copy of the icon store's icon of that name, or nothing when there is none.
    void ShowIcon(TImage &image, const std::string &iconName);
    // "add": asks for a name with the name prompt titled `title`, with `preset` as its text.
    // A name that is left, once blanks are trimmed, and is not the preset (by the catalogue's
    // name comparison) is appended to the catalogue by `append` and to `list` as its last row,
    // which is selected, from code, and takes the focus.
    void AddRecord(TListBox &list, const QString &title, const char *preset, void (TCatalogue::*append)(std::string));
    // "del": removes the selected row of `list` and the record at that position (`remove`),
    // then selects the row that followed it, or the new last row (none when the list is now
    // empty), and gives the list the focus. Does nothing when no row is selected.
    void DeleteSelected(TListBox &list, void (TCatalogue::*remove)(int));
    // Notifies the context's listeners that the catalogue has changed (set, add or del), as the last
    // step of the handler that changed it.
    void CatalogueChanged();

    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

    TProgramContext FContext;
    TAnchors FAnchors;
};
