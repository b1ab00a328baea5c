#include <QApplication>
#include "support/test_platform.h"

#include <gtest/gtest.h>

// Test programs for the drawing and the windows: one QApplication for the whole run,
// on the offscreen platform unless the caller chose another.
int main(int argc, char **argv)
{
    TTestArguments args(argc, argv, SOWTALLY_TEST_PLATFORM);
    QApplication app(args.Count(), args.Values());
    testing::InitGoogleTest(&args.Count(), args.Values());
    return RUN_ALL_TESTS();
}
