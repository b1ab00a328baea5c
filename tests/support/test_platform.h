#pragma once
// The command line that the test programs create their application with: the caller's, with
// "-platform <name>" added unless the caller chose a platform already (QT_QPA_PLATFORM or a
// -platform argument). An argument, not the environment: under Wine, QT_QPA_PLATFORM set on the
// Linux side does not reach the Windows process.

#include <QByteArray>

#include <cstring>
#include <vector>

class TTestArguments {
public:
    TTestArguments(int argc, char **argv, const char *platform)
    {
        bool chosen = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
        for (int i = 0; i < argc; ++i) {
            chosen = chosen || std::strcmp(argv[i], "-platform") == 0;
            FArgs.push_back(argv[i]);
        }
        if (!chosen) {
            FPlatform = platform;
            FArgs.push_back(FOption.data());
            FArgs.push_back(FPlatform.data());
        }
        FCount = static_cast<int>(FArgs.size());
        FArgs.push_back(nullptr);
    }
    int &Count() { return FCount; }
    char **Values() { return FArgs.data(); }

private:
    QByteArray FOption = "-platform";
    QByteArray FPlatform;
    std::vector<char *> FArgs;
    int FCount = 0;
};
