#pragma once
#include <stdexcept>
#include <string>

// An error raised by a handler or a platform service; its text is what the error box shows.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& text) : std::runtime_error(text) {}
};
