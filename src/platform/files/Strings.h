#pragma once
#include <string>
#include <string_view>
#include <vector>

// The staging list of a window: lines kept as 8-bit text, never converted, never shown. The lines lie one
// after another in one buffer, which keeps its room when the list is emptied, so that staging a line is a
// copy of its bytes and nothing more.
class TStrings {
public:
    void Clear()
    {
        text_.clear();
        ends_.clear();
    }
    void Add(std::string_view line)
    {
        text_.append(line);
        ends_.push_back(text_.size());
    }
    size_t Count() const { return ends_.size(); }
    // Valid until the list changes.
    std::string_view operator[](size_t i) const
    {
        const size_t start = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(text_).substr(start, ends_[i] - start);
    }
    std::vector<std::string> lines() const;
    // Writes one line per entry, each followed by CR LF, replacing the file.
    void SaveToFile(const std::string& path) const;

private:
    std::string text_;
    std::vector<size_t> ends_;  // where each line ends in text_
};
