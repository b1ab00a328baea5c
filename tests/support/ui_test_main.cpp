#include "ui/application.h"

#include <gtest/gtest.h>

// Test programs for the windows: the program's own application object (its error reporting
// included), on the offscreen platform unless the caller chose another.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Sowtally"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
