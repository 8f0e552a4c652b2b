#pragma once
#include <QString>

#include "platform/web/PageBlocks.h"

class QIODevice;
class QObject;

// The files the page scheme serves, read through the files room, so that a page inside a disc image is
// served as one in a folder.

// The regular file at path as a device for the engine to read, owned by parent; nullptr when it cannot
// be read.
QIODevice* openServedFile(const QString& path, QObject* parent);

// The device that gives what the blocks make of the file device's bytes, as it reads them; owns file.
QIODevice* openedInBlocks(QIODevice* file, PageBlocks blocks);

// Whether path names a file or a folder, on disk or inside a disc image.
bool servedFileExists(const QString& path);
