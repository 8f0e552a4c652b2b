#pragma once
#include <string>

// The name sets a disc image is made with, as the tools that make discs write them.
enum class ImageNames {
    rockRidgeAndJoliet,  // xorriso: Rock Ridge names in the primary tree, and a Joliet tree
    plainLevel1,         // genisoimage without extensions: ISO 9660 level 1, 8.3 names in upper case, ";1"
    joliet,              // genisoimage -J: a Joliet tree beside the plain one, no Rock Ridge
    udfBridge,           // genisoimage -udf -J: a DVD's UDF file system beside its ISO 9660 and Joliet trees
};

// Makes the ISO 9660 image of the folder tree (file system names) at image; throws when the tool fails.
void makeDiscImage(const std::string& tree, const std::string& image, ImageNames names);
