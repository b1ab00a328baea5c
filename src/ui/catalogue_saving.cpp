#include "ui/catalogue_saving.h"

#include "storage/catalogue_files.h"
#include "ui/application.h"
#include "ui/program_context.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace {

// Save's words about a catalogue file that the last Load could not read while the user has
// records for it, and about one that has changed on disk since; %1 is its full path.
const QString NotReadMessage = QStringLiteral(
    "Файл %1 не удалось прочитать при загрузке каталога, и сохранение заменило бы всё, что в нём есть. "
    "Этот файл не сохранён.");
const QString ChangedOnDiskQuestion = QStringLiteral(
    "Файл %1 изменён на диске после загрузки или последнего сохранения.\n"
    "Заменить его? Изменения, сделанные в нём другой программой, будут потеряны.");

} // namespace

TCatalogueSaving::TCatalogueSaving(TCatalogue &catalogue, QString folder, QWidget &window, TProgressSink &progress,
                                   const QAction &autoSave, TCatalogueNotice &changed)
    : FCatalogue(catalogue), FFolder(std::move(folder)), FWindow(window), FProgress(progress), FAutoSave(autoSave)
{
    changed.Listen([this] { Autosave(); });
}

void TCatalogueSaving::Save()
{
    // SaveCatalogue ends the progress (hiding the gauge) also when a write is refused.
    try {
        SaveCatalogue(FCatalogue, FFolder, FProgress, [this](const QString &path) { return ReplaceChangedFile(path); });
    } catch (const ECatalogueNotRead &e) {
        QStringList lines;
        for (const QString &path : e.FileNames())
            lines << NotReadMessage.arg(QDir::toNativeSeparators(path));
        TApplication::ShowError(lines.join(QStringLiteral("\n\n")));
    }
}

void TCatalogueSaving::Autosave()
{
    if (FAutoSave.isChecked())
        RunHandler([this] { Save(); });
}

// No is the default, so that a hasty Enter loses nothing.
bool TCatalogueSaving::ReplaceChangedFile(const QString &path)
{
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(),
                    ChangedOnDiskQuestion.arg(QDir::toNativeSeparators(path)), QMessageBox::Yes | QMessageBox::No,
                    &FWindow);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Нет"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
