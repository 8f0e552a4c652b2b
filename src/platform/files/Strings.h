#pragma once
#include <string>
#include <vector>

// The staging list of a window: lines kept as 8-bit strings, never converted, never shown.
class TStrings {
public:
    void Clear() { lines_.clear(); }
    void Add(std::string line) { lines_.push_back(std::move(line)); }
    size_t Count() const { return lines_.size(); }
    const std::string& operator[](size_t i) const { return lines_[i]; }
    const std::vector<std::string>& lines() const { return lines_; }
    // Writes one line per entry, each followed by CR LF, replacing the file.
    void SaveToFile(const std::string& path) const;

private:
    std::vector<std::string> lines_;
};
