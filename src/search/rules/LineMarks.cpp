/*
 * Keeps both sifts for every run marked; the size stored with the marks bounds what next and last
 * search.
 */
#include "search/rules/LineMarks.h"

LineMarks::LineMarks(const PlaceSift& query, const PlaceSift& heading, MarkInstructions instructions)
    : query_(query), heading_(heading), instructions_(instructions)
{
}

void LineMarks::mark(std::string_view text)
{
    size_ = text.size();
    markLineWords(text, query_, heading_, instructions_, words_);
}
