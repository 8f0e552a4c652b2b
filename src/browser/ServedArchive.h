#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "browser/Configuration.h"
#include "platform/web/ServedPaths.h"

// What the view may serve of the archive: the start page and the program's pages of the archive folder,
// the files under the roots that the list page's links point into, never the configuration file, the
// index or the user's settings. The list page is read again when it changes.
const ServedFolders& servedArchive(const Configuration& configuration);

// The roots of the links in a page that lies in folder: for a link as the import writes it (its issue's
// folder ".../peloraN" and then "/pub"), that folder; for a relative link without "..", its own
// folder; no other link gives one.
std::vector<QString> linkRoots(std::string_view page, const QString& folder);
