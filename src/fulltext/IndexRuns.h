#pragma once
#include <string>
#include <string_view>
#include <sys/types.h>

// Each commit to a part costs more the larger the part is, since its new postings are merged term by term
// into the part's tables. So an update that takes more than one batch writes a part's further documents
// into runs beside the part (folders "0.1", "0.2", … for part 0): small databases, each cheap to commit to,
// whose documents carry the part's own numbers. When the update ends, the part and its runs are merged in
// one pass of the library's compaction into "0.merged", which then takes the part's place with the part's
// records moved into it last: a merge that holds the records is whole.

// The folder of a part's run number run, from 1.
std::string runFolder(const std::string& partFolder, unsigned run);

// Whether name (in the index folder) is a part's, one of its runs' or its merge's.
bool isPartFolderName(std::string_view name);

// Merges the part with its runs 1 to runs and puts the merge in the part's place, its files brought down
// to fileMode. The part must have nothing in hand.
void mergeRuns(const std::string& partFolder, unsigned runs, mode_t fileMode);

// Settles what a killed update left beside the part: a whole merge is put in place, runs that hold
// documents the part has not are merged into it, and the rest is removed.
void settleRuns(const std::string& partFolder, mode_t fileMode);

// Removes the part's runs and merge.
void removeRuns(const std::string& partFolder);
