#pragma once
#include <cstddef>

// Every opendir of this test program is counted: how many folders it has opened so far, that is how many
// folder listings it has read.
size_t foldersOpened();
