#pragma once
#include <string>
#include <vector>
#include <xapian.h>

#include "fulltext/Snippet.h"
#include "fulltext/TextQuery.h"

// The result lines of the documents found, in their order: each article's issue, link, title and
// snippet, read from the parts in partFolders (whose documents are numbered in turn: the first of each
// part, then the second, and so on). Reading the articles' texts and cutting their snippets is most of
// what a query costs, so the lines are made on a few threads at once. A record that cannot be read raises
// the library's DatabaseCorruptError.
std::vector<TextHit> resultLines(const std::vector<std::string>& partFolders,
                                 const std::vector<Xapian::docid>& documents, const SnippetWords& words);
