#pragma once
#include <QString>
#include <vector>

#include "platform/web/PageBlocks.h"

// Which files the page scheme may serve. The archive's pages are content nobody vouches for, so the scheme
// serves the program's own pages and the files under the roots of the imported issues, and nothing else:
// no other path is ever read. The folders' paths are absolute and clean (as QDir::cleanPath gives them);
// letter case does not matter, as it does not when the file is looked up.
struct ServedFolders {
    std::vector<QString> programPages;
    std::vector<QString> roots;
    // Files and folders never served, even under a root: the configuration, the index, the user's settings.
    std::vector<QString> hidden;
    // The program's list page (and the start page, which is it as the setup program writes it), given to the
    // view in blocks when it starts as the format says.
    std::vector<QString> listPages = {};
    PageBlocksFormat listPageFormat = {};
};

// Where a served page comes from; each root is an origin of its own, and the program's pages outside every
// root another.
struct PageSource {
    enum class Kind { refused, program, root };
    Kind kind = Kind::refused;
    // The innermost root the page lies under, for a root's page: a root inside another is apart from it.
    QString root;
};

PageSource pageSource(const QString& path, const ServedFolders& folders);
