#pragma once
#include <QByteArray>
#include <QCursor>
#include <QImage>
#include <QPoint>
#include <optional>
#include <string>

// One pointer image as a cursor file holds it: the picture with its transparency mask applied, the number of
// colours of its image and the point at which it clicks.
struct CursorImage {
    QImage image;  // ARGB32; masked pixels are fully transparent
    QPoint hotSpot;
    int colours = 0;
};

// Decodes a cursor file of one image (palette image of 1, 4 or 8 bits with its AND mask); nothing when the
// bytes are not one.
std::optional<CursorImage> decodeCursorFile(const QByteArray& data);

// The program's cursor resource of that name (":/cursors/<NAME>.cur"); nothing when it has none.
std::optional<CursorImage> cursorResource(const std::string& name);

// A system pointer by its resource number, where the platform has that pointer.
std::optional<QCursor> systemPointer(int resourceNumber);

QCursor toQCursor(const CursorImage& image);
