// Test entry for programs that create real widgets: always on the offscreen platform, so a
// developer's display is never touched and pictures do not depend on the desktop. Its screen is
// 1920 x 1080 (TEST_SCREEN_CONFIG), as large as a common desktop's, so that windows stand where
// the programs put them (the platform's own is 800 x 800), unless the test is given another.
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>

int main(int argc, char** argv) {
    // an offscreen platform the test is given with its own screen (another size) stays
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith("offscreen:"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TEST_SCREEN_CONFIG);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // as the programs do after starting Qt
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
