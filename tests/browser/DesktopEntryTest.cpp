#include <gtest/gtest.h>

#include <QGuiApplication>

#include "common/BrowserFixture.h"
#include "common/DesktopEntry.h"

namespace {

class DesktopNames : public BrowserFixture {};

// A task bar finds the entry of a window by its class and by the desktop file's name: the program gives both
// as the shipped entry has them.
TEST_F(DesktopNames, TheWindowClassAndTheDesktopFileNameAreTheShippedEntrys)
{
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("com.example.pelora.reader"));
    EXPECT_EQ(QCoreApplication::applicationName(), shippedDesktopEntryValue("StartupWMClass"));
    EXPECT_FALSE(QCoreApplication::applicationName().isEmpty());
}

}  // namespace
