#include <gtest/gtest.h>

#include <QCoreApplication>

// The main of the suites of the rooms without windows: no widget, no screen.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
