#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <string>
#include <utility>
#include <vector>

// Changes environment variables for its lifetime and then puts back what was there, however the test
// ends: a variable that was unset is unset again, not left empty.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment()
    {
        for (auto saved = saved_.rbegin(); saved != saved_.rend(); ++saved)
            saved->second.isNull() ? qunsetenv(saved->first.c_str()) : qputenv(saved->first.c_str(), saved->second);
    }

    void set(const char* name, const QByteArray& value)
    {
        save(name);
        qputenv(name, value);
    }
    void unset(const char* name)
    {
        save(name);
        qunsetenv(name);
    }

private:
    void save(const char* name) { saved_.emplace_back(name, qgetenv(name)); }

    std::vector<std::pair<std::string, QByteArray>> saved_;
};
