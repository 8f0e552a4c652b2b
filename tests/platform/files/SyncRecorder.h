#pragma once
#include <sys/types.h>
#include <vector>

// Every fsync of this test program is recorded before it is done: what the descriptor named at that moment.
struct SyncedFile {
    dev_t device;
    ino_t inode;
    bool folder;
};

std::vector<SyncedFile>& syncedFiles();
