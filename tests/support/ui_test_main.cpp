#include "ui/application.h"

#include <gtest/gtest.h>

namespace {
QtMessageHandler DefaultHandler = nullptr;

// The offscreen platform says at every window that it cannot raise or grab; that is no news.
void QuietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    DefaultHandler(type, context, message);
}
} // namespace

// Test programs for the windows: the program's own application object (its error reporting
// included), on the offscreen platform unless the caller chose another.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    DefaultHandler = qInstallMessageHandler(QuietOffscreen);
    TApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Sowtally"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
