// Test entry for programs that create real widgets: always on the offscreen platform, so a
// developer's display is never touched and pictures do not depend on the desktop.
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>

int main(int argc, char** argv) {
    // an offscreen platform the test is given (a screen of another size) stays
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith("offscreen"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // as the programs do after starting Qt
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
