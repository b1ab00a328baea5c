/*
 * Lays out the About box: a column of text labels over a row with two buttons. The constructor
 * does nearly all the work, filling the labels from the version constant, the given folder and the
 * running Qt; the texts do not change afterwards. OK closes the box through accept, while the
 * other button opens Qt's own box and leaves this one open.
 */
#include "ui/frm_about.h"

#include "ui/application.h"
#include "ui/version.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Title = QStringLiteral("О программе");

// The Windows build carries the compiler's runtime libraries beside the program, and their
// licence texts in its licenses folder; elsewhere they come with the system.
#ifdef _WIN32
const QString LicenceText = QStringLiteral(
    "Sowtally распространяется по лицензии MIT. Qt — по лицензии GNU LGPL версии 3. "
    "Библиотеки среды выполнения MinGW-w64 — по лицензии GNU GPL версии 3 с исключением "
    "GCC Runtime Library Exception, winpthreads — по собственной лицензии. "
    "Тексты лицензий — в папке licenses рядом с программой.");
#else
const QString LicenceText = QStringLiteral(
    "Sowtally распространяется по лицензии MIT. Qt — по лицензии GNU LGPL версии 3.");
#endif

} // namespace

TfrmAbout::TfrmAbout(const QString &programFolder, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(Title);
    // Removes the question-mark button that a dialog's caption may have by default; the other
    // flags stay.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // Makes a label owned by the dialog; word wrap lets long sentences, such as the licences, take
    // further lines instead of widening the box.
    const auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        // The folder's name may hold anything, markup too.
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        return l;
    };
    ProgramName = label("ProgramName", QStringLiteral("Sowtally, версия %1").arg(QLatin1String(SOWTALLY_VERSION)));
    QFont bold = ProgramName->font();
    bold.setBold(true);
    ProgramName->setFont(bold);
    Purpose = label("Purpose", QStringLiteral("Считает, сколько наград дадут собранные плоды и сколько плодов "
                                              "выгодно сдать."));
    Folder = label("Folder", QStringLiteral("Папка программы: %1").arg(QDir::toNativeSeparators(programFolder)));
    // The path may be copied.
    Folder->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // qVersion() gives the version of the library loaded at run time, which can differ from the
    // one compiled against.
    QtVersion = label("QtVersion", QStringLiteral("Qt %1").arg(QLatin1String(qVersion())));
    Licences = label("Licences", LicenceText);

    auto *buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    // ActionRole raises neither accepted nor rejected, so this button does not close the box.
    AboutQt = buttons->addButton(QStringLiteral("О &Qt"), QDialogButtonBox::ActionRole);
    AboutQt->setObjectName(QStringLiteral("AboutQt"));
    // With auto-default off, Enter presses OK even while this button has the focus.
    AboutQt->setAutoDefault(false);
    OK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    BindHandler(AboutQt, &QPushButton::clicked, this, &TfrmAbout::AboutQtClick);

    auto *layout = new QVBoxLayout(this);
    for (QLabel *l : {ProgramName, Purpose, Folder, QtVersion, Licences})
        layout->addWidget(l);
    layout->addSpacing(6);
    layout->addWidget(buttons);
    setMinimumWidth(360);
    // Folder can take the keyboard focus too, being selectable by keyboard, and stands before the
    // buttons; this line makes the box open with the focus on OK.
    OK->setFocus();
}

void TfrmAbout::AboutQtClick(QObject *)
{
    QMessageBox::aboutQt(this, QStringLiteral("О Qt"));
}
