#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/files/ByteScans.h"

// Finds a query in the lower-cased form of windows-1251 text without lower-casing the text: the text holds
// the query where each of its bytes, lower-cased, equals the query's byte there. The query is taken as
// given, so one with a capital letter is found nowhere. An empty query is found nowhere either.
class LowerCaseFinder {
public:
    explicit LowerCaseFinder(std::string_view query);

    // The first position at or after from where the query starts; npos when there is none.
    size_t find(std::string_view text, size_t from) const;
    // Whether the query starts at text, which holds at least size() bytes.
    bool occursAt(const unsigned char* text) const
    {
        for (size_t j = 0; j < query_.size(); ++j)
            if (lower_[text[j]] != static_cast<unsigned char>(query_[j]))
                return false;
        return true;
    }
    size_t size() const { return query_.size(); }

    // False when no text holds the query (it is empty or has a capital).
    bool findable() const { return findable_; }
    // Passed by every place that holds the query: its first and last bytes are those that lower-case to
    // the query's first and last; inactive when not findable.
    const PlaceSift& sift() const { return sift_; }

private:
    std::string query_;
    std::array<unsigned char, 256> lower_{};
    bool findable_ = false;
    PlaceSift sift_;
};
