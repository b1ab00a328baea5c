#include "ui/editor_dialog.h"

#include "ui/application.h"
#include "ui/editor_support.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>

TEditorDialog::TEditorDialog(const TProgramContext &context, QWidget *parent, const char *objectName,
                             const QString &caption, QSize clientSize)
    : QDialog(parent), FContext(context), FAnchors(clientSize)
{
    setObjectName(QLatin1String(objectName));
    SetUpEditorWindow(*this, caption, clientSize);
}

QPushButton *TEditorDialog::Button(const char *name, const char *text)
{
    auto *b = Named(new QPushButton(QLatin1String(text), this), name);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

TRowDelegate *TEditorDialog::RowDrawer(TRowKind kind, const char *name)
{
    return Named(new TRowDelegate(kind, FContext.Catalogue, FContext.Icons, FContext.View, ItemHeight(kind), this),
                 name);
}

void TEditorDialog::done(int result)
{
    RunHandler([this] { FormClose(this); });
    QDialog::done(result);
}

void TEditorDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    CentreOver(*this, parentWidget());
    RunHandler([this] { FormShow(this); });
}

void TEditorDialog::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    FAnchors.Apply(size());
}

void TEditorDialog::keyPressEvent(QKeyEvent *e)
{
    // No cancel button: Escape leaves the dialog open.
    if (e->matches(QKeySequence::Cancel)) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
