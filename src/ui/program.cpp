#include "ui/program.h"

#include "model/catalogue.h"
#include "render/fonts.h"
#include "ui/application.h"
#include "ui/frm_corps.h"
#include "ui/frm_main.h"
#include "ui/frm_rewards.h"

#include <memory>

int RunProgram(const QString &folder)
{
    QCoreApplication::setApplicationName(QStringLiteral("Sowtally"));
    InstallFontSubstitutes();

    TCatalogue catalogue;
    int result = 0;
    // Nothing at start-up ends the program without a word: what escapes the windows' own
    // handlers is shown in the error box, and the program ends with the code 1.
    try {
        // The window shows itself and loads the catalogue while it is created.
        auto frmMain = std::make_unique<TfrmMain>(catalogue, folder);
        // The editors are made when first opened: the window's first paint needs neither.
        std::unique_ptr<TfrmCorps> frmCorps;
        std::unique_ptr<TfrmRewards> frmRewards;
        frmMain->SetEditors(
            [&]() -> QDialog * {
                if (!frmCorps)
                    frmCorps = std::make_unique<TfrmCorps>(frmMain->Context(), frmMain.get());
                return frmCorps.get();
            },
            [&]() -> QDialog * {
                if (!frmRewards)
                    frmRewards = std::make_unique<TfrmRewards>(frmMain->Context(), frmMain.get());
                return frmRewards.get();
            });
        // The window may already have been closed while it loaded (its one round of waiting
        // events); the quit that raised came before any loop ran, so no loop is started.
        if (frmMain->isVisible())
            result = TApplication::exec();
        // Destroyed in reverse order: the editors first, the main window last.
    } catch (...) {
        TApplication::ShowCurrentError();
        result = 1;
    }
    catalogue.Clear();
    return result;
}
