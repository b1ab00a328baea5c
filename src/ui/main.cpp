#include "ui/application.h"
#include "ui/program.h"

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    return RunProgram(QCoreApplication::applicationDirPath());
}
