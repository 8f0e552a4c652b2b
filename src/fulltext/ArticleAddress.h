#pragma once
#include <string>
#include <string_view>

// The list page links an article by the address the import writes: the issue's folder of articles under
// the root it was imported from ("<root>/pelora<N>/pub/..."), the root's special bytes as %XX. Any other
// link (a contents frame's title line is copied as it stands) is no article of the archive: it is neither
// indexed nor linked from a result page.

// The file an article link names: the address %XX decoded, "." and ".." taken as folders, its fragment
// and query dropped. Empty unless it is an absolute path that lies in a folder issueFolder ("/pelora<N>/pub",
// of the issue the link stands under) after those steps; a NUL byte makes it empty too.
std::string articlePathOfLink(std::string_view href, std::string_view issueFolder);
