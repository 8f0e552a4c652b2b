#pragma once
#include <string>
#include <string_view>

// The list page links an article by the address the import writes: the issue's folder of articles under
// the root it was imported from ("<root>/pelora<N>/pub/..."), the root's special bytes as %XX. Any other
// link (a contents frame's title line is copied as it stands) is no article of the archive: it is neither
// indexed nor linked from a result page.

// The file an article link names: the address %XX decoded, taken from listFolder (the list page's folder,
// absolute, ending with "/") when it is relative, as an import from a relative root writes it, "." and
// ".." taken as folders, its fragment and query dropped. Empty unless it is a path that lies in a folder
// issueFolder ("/pelora<N>/pub", of the issue the link stands under) after those steps; a NUL byte makes it
// empty too.
std::string articlePathOfLink(std::string_view href, std::string_view issueFolder, std::string_view listFolder);

// The absolute folder of a file's 8-bit path, ending with "/"; empty when the current folder cannot be
// told in the code page.
std::string absoluteFolderOf(const std::string& path);
