// Holds the session's desktop open while a suite runs under Wine.
//
// Wine starts the process that manages a desktop (explorer.exe) from the first program that
// uses it, handing it that program's standard output; it lives until no program has used the
// desktop for a second. Under CTest the program that started it then looks unfinished for as
// long as the others keep the desktop busy, since CTest waits for its output to close. Started
// first with its output elsewhere, this program starts the desktop and keeps it until the
// Wine session is shut down.
#include <windows.h>

int main()
{
    if (!GetDesktopWindow())
        return 1;
    Sleep(INFINITE);
    return 0;
}
