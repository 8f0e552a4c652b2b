#include "platform/web/ServedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include "platform/files/Cp1251.h"
#include "platform/files/DiscImagePath.h"
#include "platform/files/Error.h"
#include "platform/files/ReadableFile.h"

namespace {

// A file read where it lies, on disk or at its extent in an image.
class ReadableFileDevice : public QIODevice {
public:
    ReadableFileDevice(ReadableFile file, QObject* parent) : QIODevice(parent), file_(std::move(file)), size_(file_.size())
    {
        open(QIODevice::ReadOnly);
    }

    qint64 size() const override { return static_cast<qint64>(size_); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        return file_.readAt(static_cast<uint64_t>(pos()), data, static_cast<size_t>(maxSize));
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    ReadableFile file_;
    uint64_t size_;
};

}  // namespace

// A path that the code page cannot hold lies in no archive, and so in no image: the engine's own file
// handling stands.
QIODevice* openServedFile(const QString& path, QObject* parent)
{
    if (!isAnsiRepresentable(path)) {
        auto* file = new QFile(path, parent);
        if (QFileInfo(path).isFile() && file->open(QIODevice::ReadOnly)) return file;
        delete file;
        return nullptr;
    }
    try {
        return new ReadableFileDevice(ReadableFile(toAnsi(path)), parent);
    } catch (const Error&) {
        return nullptr;
    }
}

bool servedFileExists(const QString& path)
{
    return isAnsiRepresentable(path) ? pathExists(toAnsi(path)) : QFileInfo::exists(path);
}
