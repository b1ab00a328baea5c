#include "ui/application.h"
#include "ui/program.h"
#include "ui/version.h"

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    // "--version" prints the version and ends before any window or display is needed. On Windows
    // the program has no console of its own: the line reaches the standard output only where it
    // is redirected (sowtally.exe --version > version.txt).
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("Sowtally " SOWTALLY_VERSION "\n", stdout);
        return 0;
    }
    TApplication app(argc, argv);
    return RunProgram(QCoreApplication::applicationDirPath());
}
