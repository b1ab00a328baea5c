#include <QApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sowtally"));
    std::puts("Sowtally: the main window is not built yet.");
    return 0;
}
