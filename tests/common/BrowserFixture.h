#pragma once
#include <gtest/gtest.h>

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/ScriptedWebEngine.h"
#include "common/TempFolder.h"
#include "platform/toolkit/Application.h"
#include "platform/web/WebBrowser.h"

// The browser program started as at start-up, with the scripted HTML view and an error recorder, in a
// temporary current folder. The loop is not run: tests show the main window themselves.
class BrowserFixture : public ::testing::Test {
protected:
    struct Report {
        std::string caption, text;
    };

    // With realView the program's own HTML view on Qt WebEngine is used.
    explicit BrowserFixture(bool realView = false);
    ~BrowserFixture() override;

    // Ends the program and starts it again, as at start-up.
    void restart();
    // Writes plrbrows.ini as the setup program does for folder (the temporary folder by default).
    void writeConfiguration(const std::string& folder = {});
    // Shows the main window and delivers one page load of the start page.
    void startAndLoad();
    ScriptedWebEngine& view();

    // Sets both counters and applies the Back and Forward rules, as after some browsing.
    static void setCounters(int32_t historyDepth, int32_t forwardAllowance);

    // What a refused or failed command must leave alone in the main window.
    struct MainWindowState {
        std::vector<std::string> requests;
        int32_t historyDepth, forwardAllowance;
        bool backEnabled, forwardEnabled;
        bool operator==(const MainWindowState&) const = default;
    };
    MainWindowState mainWindowState();

    TempFolder folder;
    std::unique_ptr<TApplication> application;
    std::vector<Report> errors;

private:
    void start();
    QByteArray savedConfigurationHome_;
};
