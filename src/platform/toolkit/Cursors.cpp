/*
 * Turns the bytes of a cursor file into an image with transparency and a hot spot, and makes Qt
 * pointers from it. The decoder checks the headers and the total size first, and only then reads
 * pixels through raw pointers. Program resources pass through the same decoder.
 */
#include "platform/toolkit/Cursors.h"

#include <QFile>
#include <QPixmap>

namespace {

// Little-endian fields of the file, read byte by byte through the array's own bounds.
uint16_t read16(const QByteArray& data, qsizetype at)
{
    // The casts to unsigned keep a byte of 0x80 or more from extending its sign; bytes 34 12 give
    // 0x1234.
    return static_cast<uint16_t>(static_cast<uint8_t>(data.at(at)) | static_cast<uint8_t>(data.at(at + 1)) << 8);
}
uint32_t read32(const QByteArray& data, qsizetype at)
{
    return read16(data, at) | uint32_t{read16(data, at + 2)} << 16;
}

constexpr qsizetype kDirectory = 6, kEntry = 16, kInfoHeader = 40;

}  // namespace

std::optional<CursorImage> decodeCursorFile(const QByteArray& data)
{
    // The size is tested first, so the reads after it stay within the array. Type 2 marks a cursor
    // rather than an icon.
    if (data.size() < kDirectory + kEntry || read16(data, 0) != 0 || read16(data, 2) != 2 || read16(data, 4) < 1)
        return std::nullopt;
    const QPoint hotSpot(read16(data, kDirectory + 4), read16(data, kDirectory + 6));
    const qsizetype offset = read32(data, kDirectory + 12);
    // In data shorter than the info header the signed difference is negative, so any offset is
    // refused.
    if (offset < kDirectory + kEntry || offset > data.size() - kInfoHeader || read32(data, offset) != kInfoHeader)
        return std::nullopt;
    const auto width = static_cast<int32_t>(read32(data, offset + 4));
    // The stored height counts the colour rows and the mask rows together: 64 means a picture 32
    // high.
    const auto doubleHeight = static_cast<int32_t>(read32(data, offset + 8));
    const int bits = read16(data, offset + 14);
    if (width < 1 || width > 256 || doubleHeight < 2 || doubleHeight > 512 || doubleHeight % 2 ||
        (bits != 1 && bits != 4 && bits != 8) || read32(data, offset + 16) != 0)
        return std::nullopt;
    const int height = doubleHeight / 2;
    if (hotSpot.x() >= width || hotSpot.y() >= height)
        return std::nullopt;
    const int colours = 1 << bits;
    const qsizetype palette = offset + kInfoHeader;
    // Rows are padded to four bytes: 32 pixels of 4 bits take 159 / 32 * 4 = 16 bytes, and their
    // mask row 4.
    const qsizetype colourStride = (qsizetype{width} * bits + 31) / 32 * 4;
    const qsizetype maskStride = (qsizetype{width} + 31) / 32 * 4;
    const qsizetype pixels = palette + qsizetype{colours} * 4;
    const qsizetype mask = pixels + colourStride * height;
    // The mask comes last, so this one test covers the palette and the colour rows too.
    if (mask + maskStride * height > data.size())
        return std::nullopt;

    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    QImage image(width, height, QImage::Format_ARGB32);
    // Rows are stored bottom-up.
    for (int y = 0; y < height; ++y) {
        const uchar* colourRow = bytes + pixels + colourStride * (height - 1 - y);
        const uchar* maskRow = bytes + mask + maskStride * (height - 1 - y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (maskRow[x / 8] & (0x80 >> (x % 8))) {
                out[x] = qRgba(0, 0, 0, 0);
                continue;
            }
            const int bitOffset = x * bits;
            // The leftmost pixel is in the highest bits. With 4 bits, pixel 3 starts at bit 12:
            // byte 1, shifted by 0, its low half.
            const int index = (colourRow[bitOffset / 8] >> (8 - bits - bitOffset % 8)) & (colours - 1);
            const uchar* entry = bytes + palette + index * 4;  // blue, green, red, unused
            out[x] = qRgb(entry[2], entry[1], entry[0]);
        }
    }
    return CursorImage{image, hotSpot, colours};
}

std::optional<CursorImage> cursorResource(const std::string& name)
{
    QFile file(QStringLiteral(":/cursors/") + QString::fromStdString(name) + QStringLiteral(".cur"));
    if (name.empty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decodeCursorFile(file.readAll());
}

std::optional<QCursor> systemPointer(int resourceNumber)
{
    // The link-select hand; this platform has no handwriting pen (32631) nor any other of the set.
    if (resourceNumber == 32649)
        return QCursor(Qt::PointingHandCursor);
    return std::nullopt;
}

QCursor toQCursor(const CursorImage& image)
{
    // The hot spot is passed along because QCursor would otherwise click at the centre of the
    // pixmap.
    return QCursor(QPixmap::fromImage(image.image), image.hotSpot.x(), image.hotSpot.y());
}
