#pragma once
#include <string>
#include <sys/types.h>

// Where an archive's index is kept. Anyone who may write the archive folder could put an index of their own
// there, or links in it to other files, so the index is used only when it is the user's own: its folder, its
// parts and their files belong to the user, no one else may write them, and no symbolic link lies inside.

struct IndexPlace {
    std::string folder;  // 8-bit path
    // The permissions of the index's files: the list page's own at most, and the user's alone where the
    // archive folder is shared.
    mode_t fileMode = 0600;
    bool setAside = false;  // what lay there was not the user's own and has been removed
};

// The index folder to use for the archive's indexFolder: that one, made when it is missing, when it is the
// user's own; what lies inside that is not is removed, and the permissions are brought down to the
// place's. When that folder is another's, no folder, cannot be made (a read-only archive) or lies where
// record locks are refused, a folder of the user's own cache folder is used instead. IndexFailure when
// neither can be had: "Disk full", or "Cannot create file <indexFolder>" as the platform says.
IndexPlace indexPlace(const std::string& indexFolder, const std::string& listPagePath);

// A part's folder is given by the file system's name, as indexPartFolder makes it and the library takes it.

// Brings the permissions of a part's files down to fileMode, after the library has written them.
void limitFileModes(const std::string& partFolder, mode_t fileMode);

// Makes a part's folder, when it is missing, with the permissions that fileMode gives a folder.
void makePartFolder(const std::string& partFolder, mode_t fileMode);

// The index's own lock, a file in its folder that only the user may open: an update or a clear holds it
// alone, a query shared, so that a query never reads an index being made or emptied and waits for it
// instead. Where the file system keeps no locks it counts as held: one writer, as for the list page.
class IndexLock {
public:
    enum class Kind { shared, exclusive };
    // IndexFailure when the lock's file cannot be had.
    IndexLock(const std::string& indexFolder, Kind kind);
    ~IndexLock();
    IndexLock(const IndexLock&) = delete;
    IndexLock& operator=(const IndexLock&) = delete;

    // From shared to alone, waiting for the other queries.
    void makeExclusive();

private:
    int fd_;
};

inline constexpr const char* kIndexLockFileName = "lock";
