#include "ui/application.h"
#include "ui/program.h"
#include "ui/version.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Writes the version line to the standard output and closes it, so that a write refused late
// (a full disk, a closed pipe, an output that is not open) is seen here. 0 when the whole line
// was written; otherwise a message on the standard error and 1.
int PrintVersion()
{
    int reason = 0;
    if (std::fputs("Sowtally " SOWTALLY_VERSION "\n", stdout) == EOF || std::fflush(stdout) != 0)
        reason = errno != 0 ? errno : EIO;
    if (std::fclose(stdout) != 0 && reason == 0)
        reason = errno != 0 ? errno : EIO;
    if (reason == 0)
        return 0;
    std::fprintf(stderr, "sowtally: the version could not be written: %s\n", std::strerror(reason));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // "--version" prints the version and ends before any window or display is needed. On Windows
    // the program has no console of its own: the line reaches the standard output only where it
    // is redirected (sowtally.exe --version > version.txt).
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
        return PrintVersion();
    TApplication app(argc, argv);
    return RunProgram(QCoreApplication::applicationDirPath());
}
