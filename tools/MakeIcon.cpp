// Makes the reader's desktop icon from the emblem: its background colour left out as on screen, set on a
// square and scaled to each size of the icon theme, as <folder>/<N>x<N>/apps/<name>.png.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>

#include "platform/ExtCtrls.h"

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s <emblem.bmp> <folder> <name> <size>...\n", argv[0]);
        return 2;
    }
    const QImage emblem(QString::fromLocal8Bit(argv[1]));
    if (emblem.isNull()) {
        std::fprintf(stderr, "%s: not a picture\n", argv[1]);
        return 1;
    }
    const QImage shape = withoutBottomLeftColour(emblem);
    const int side = std::max(shape.width(), shape.height());
    QImage square(side, side, QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    QPainter(&square).drawImage((side - shape.width()) / 2, (side - shape.height()) / 2, shape);

    for (int i = 4; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const QString folder = QString("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        const QString file = folder + "/" + QString::fromLocal8Bit(argv[3]) + ".png";
        if (size <= 0 || !QDir().mkpath(folder) ||
            !square.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(file, "PNG")) {
            std::fprintf(stderr, "cannot write the icon of size %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
