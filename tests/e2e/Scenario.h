#pragma once
#include <QObject>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

// A user's session as a list of steps, run from a timer so that it goes on inside the nested loop of a
// modal window as well as in the main loop. A step acts (real input), then the runner waits until its
// outcome has settled, checks it, saves a screenshot and goes on to the next.
class Scenario : public QObject {
public:
    struct Step {
        std::string name;
        std::function<void()> act;
        std::function<bool()> settled;
        std::function<void()> check;
    };

    explicit Scenario(std::string screenshotFolder);

    void add(std::string name, std::function<void()> act, std::function<bool()> settled,
             std::function<void()> check = {});
    void start();
    // Polls no more: the program its steps act on has ended.
    void stop() { timer_.stop(); }
    bool finished() const { return next_ == steps_.size() && !waiting_; }
    // Every step has acted; the last one may have ended the loop itself, as leaving the program does.
    bool reachedEnd() const { return finished() || (next_ + 1 == steps_.size() && waiting_); }

private:
    void poll();
    void screenshot(const std::string& name);
    [[noreturn]] void giveUp(const std::string& why);

    std::string screenshotFolder_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    bool waiting_ = false;
    qint64 deadline_ = 0;
    QTimer timer_;
};
