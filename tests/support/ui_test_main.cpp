#include "render/fonts.h"
#include "ui/application.h"

#include "support/test_platform.h"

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
// included), on the offscreen platform unless the caller chose another (the Windows-only
// tests: on the windows platform).
int main(int argc, char **argv)
{
    TTestArguments args(argc, argv, SOWTALLY_TEST_PLATFORM);
    DefaultHandler = qInstallMessageHandler(QuietOffscreen);
    TApplication app(args.Count(), args.Values());
    QCoreApplication::setApplicationName(QStringLiteral("Sowtally"));
    InstallFontSubstitutes();
    testing::InitGoogleTest(&args.Count(), args.Values());
    return RUN_ALL_TESTS();
}
