#include "model/catalogue.h"
#include "render/fonts.h"
#include "ui/application.h"
#include "ui/frm_main.h"

#include <memory>

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Sowtally"));
    InstallFontSubstitutes();

    TCatalogue catalogue;
    int result = 0;
    {
        // The window shows itself and loads the catalogue while it is created.
        auto frmMain = std::make_unique<TfrmMain>(catalogue, QCoreApplication::applicationDirPath());
        // The editor dialogs are created here, hidden, and handed to frmMain.SetEditors.
        result = TApplication::exec();
    }
    catalogue.Clear();
    return result;
}
