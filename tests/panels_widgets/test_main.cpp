// GoogleTest main with the QApplication the widgets need. The platform is
// chosen by the test's environment (offscreen under CTest).
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
