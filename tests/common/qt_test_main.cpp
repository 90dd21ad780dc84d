// The main of the window tests: GoogleTest with the QApplication the windows
// need, offscreen unless the environment chooses a platform, and the real
// system shutdown always refused.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KOVA_NO_REAL_SHUTDOWN", "1");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
