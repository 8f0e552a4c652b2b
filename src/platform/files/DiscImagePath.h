#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/files/DiscImage.h"

// The rule that makes a disc image stand for the folder it holds: in a path that the program reads under,
// a component that names a regular file holding an ISO 9660 image is that image's root folder. Images are
// kept while their file is unchanged (device, inode, size, modification time). Nothing is ever written
// inside one: a path through an image is no folder to the calls that write.

// The image that the regular file at path (8-bit) holds; nullptr when it is no regular file or holds no
// ISO 9660 volume. Error when it holds a damaged one.
std::shared_ptr<DiscImage> discImageAt(const std::string& path);

// A path that goes through a disc image: the image, and the rest of the path inside it.
struct PlaceInImage {
    std::shared_ptr<DiscImage> image;
    std::string imagePath;  // the path's part up to the image, as written
    std::string inner;      // the part after the image's component and its separator
};

// Where path leads into a disc image: the first component that is no folder, when it names an image and
// more of the path follows it; nullopt otherwise. The components before it are taken as written. Error
// when that image is damaged.
std::optional<PlaceInImage> placeInImage(const std::string& path);

// Whether the regular file at path holds an ISO 9660 volume, by its volume descriptor's mark alone.
bool holdsDiscImage(const std::string& path);

// The folder that path names inside a disc image: the image itself (inner empty) or a folder in it, its
// name as spelt. nullopt when path names no such folder; Error when the image is damaged.
std::optional<PlaceInImage> folderInImage(const std::string& path);

// Whether path names a file or a folder, on disk or inside a disc image; a damaged image holds nothing.
bool pathExists(const std::string& path);
