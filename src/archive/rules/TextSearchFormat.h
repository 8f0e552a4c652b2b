#pragma once
#include "fulltext/ListPageFormat.h"

// The list page's format and the search page's reduced headings, as the full-text search takes them.
ListPageFormat archiveListPageFormat();
