#include "ui/program.h"

#include "model/catalogue.h"
#include "render/fonts.h"
#include "ui/application.h"
#include "ui/frm_main.h"

#include <memory>

int RunProgram(const QString &folder)
{
    QCoreApplication::setApplicationName(QStringLiteral("Sowtally"));
    InstallFontSubstitutes();

    TCatalogue catalogue;
    int result = 0;
    {
        // The window shows itself and loads the catalogue while it is created.
        auto frmMain = std::make_unique<TfrmMain>(catalogue, folder);
        // The editor dialogs are created here, hidden, and handed to frmMain.SetEditors.
        result = TApplication::exec();
    }
    catalogue.Clear();
    return result;
}
