#pragma once
// What the crop and reward list editors share as windows: a sizeable tool window in the
// button-face colour, centred over the main window and running FormShow whenever it is shown,
// running FormClose and hiding (never destroyed) when closed with its caption bar, anchored
// controls, and no default or cancel button (Enter and Escape do nothing special).

#include "render/row_delegate.h"
#include "ui/controls.h"
#include "ui/program_context.h"

#include <QDialog>

class QPushButton;

class TEditorDialog : public QDialog {
    Q_OBJECT
public:
    virtual void FormShow(QObject *sender) = 0;
    virtual void FormClose(QObject *sender) = 0;

    void done(int result) override;

protected:
    // `parent` is the main window: the dialog is centred over it whenever it is shown.
    TEditorDialog(const TProgramContext &context, QWidget *parent, const char *objectName,
                  const QString &caption, QSize clientSize);

    template <class TControl>
    static TControl *Named(TControl *control, const char *name)
    {
        control->setObjectName(QLatin1String(name));
        return control;
    }
    // A push button that is never the default button.
    QPushButton *Button(const char *name, const char *text);
    // The row drawing of one kind of list, owned by the dialog.
    TRowDelegate *RowDrawer(TRowKind kind, const char *name);

    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

    TProgramContext FContext;
    TAnchors FAnchors;
};
