#include "e2e/Scenario.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {
// The engine's first page, a window manager's placing: generous, since a stuck step fails the whole run.
constexpr qint64 kStepTimeoutMs = 30000;
}  // namespace

Scenario::Scenario(std::string screenshotFolder) : screenshotFolder_(std::move(screenshotFolder))
{
    timer_.setInterval(50);
    connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
}

void Scenario::add(std::string name, std::function<void()> act, std::function<bool()> settled,
                   std::function<void()> check)
{
    steps_.push_back({std::move(name), std::move(act), std::move(settled), std::move(check)});
}

void Scenario::start() { timer_.start(); }

void Scenario::poll()
{
    if (finished()) {
        timer_.stop();
        return;
    }
    // No step may start inside another's callback: the timer is held while a step runs.
    timer_.stop();
    Step& step = steps_[next_];
    try {
        if (!waiting_) {
            std::printf("[ e2e step ] %s\n", step.name.c_str());
            std::fflush(stdout);
            if (step.act)
                step.act();
            waiting_ = true;
            deadline_ = QDateTime::currentMSecsSinceEpoch() + kStepTimeoutMs;
        } else if (!step.settled || step.settled()) {
            if (step.check)
                step.check();
            waiting_ = false;
            screenshot(std::to_string(next_ + 1) + "-" + step.name);
            ++next_;
            if (::testing::Test::HasFailure())
                giveUp("a check of step \"" + step.name + "\" failed");
        } else if (QDateTime::currentMSecsSinceEpoch() > deadline_) {
            giveUp("step \"" + step.name + "\" did not settle");
        }
    } catch (const std::exception& error) {
        giveUp("step \"" + step.name + "\": " + error.what());
    }
    timer_.start();
}

void Scenario::screenshot(const std::string& name)
{
    std::string file = name;
    for (char& c : file)
        if (c == ' ' || c == '/' || c == '"')
            c = '-';
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen)
        screen->grabWindow(0).save(QString::fromStdString(screenshotFolder_ + "/" + file + ".png"));
}

void Scenario::giveUp(const std::string& why)
{
    screenshot("failed");
    ADD_FAILURE() << why << " (screenshots in " << screenshotFolder_ << ")";
    // A modal loop may be running under this step: end the whole run rather than unwind through Qt.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
}
