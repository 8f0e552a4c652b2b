/*
 * Runs all tests under one QApplication, offscreen unless a platform is named; the platform must
 * be set before QApplication is constructed.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/toolkit/Application.h"
#include "platform/web/WebBrowser.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    prepareViewProcess();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
