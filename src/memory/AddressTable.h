#pragma once
#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A value kept for each page by its address, for the pages set most recently: the places the reader left
// pages at, the encodings chosen for them. Its file has one line a page, "address<TAB>value", oldest first.
class AddressTable {
public:
    explicit AddressTable(size_t limit) : limit_(limit) {}

    // Takes the file's lines; bad ones are left out, the later of two for one address wins.
    void read(const std::vector<std::string>& lines);
    std::vector<std::string> lines() const;

    std::optional<std::string> find(const std::string& address) const;
    // Makes the address the newest, forgetting the oldest beyond the limit.
    void set(const std::string& address, std::string value);
    void remove(const std::string& address);

private:
    struct Entry {
        std::string address, value;
    };
    size_t limit_;
    std::list<Entry> entries_;  // oldest first
    std::unordered_map<std::string, std::list<Entry>::iterator> byAddress_;
};
