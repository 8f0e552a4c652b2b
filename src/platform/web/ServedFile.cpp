#include "platform/web/ServedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <algorithm>

#include "platform/files/Cp1251.h"
#include "platform/files/DiscImagePath.h"
#include "platform/files/Error.h"
#include "platform/files/ReadableFile.h"

namespace {

// A file read where it lies, on disk or at its extent in an image.
class ReadableFileDevice : public QIODevice {
public:
    ReadableFileDevice(ReadableFile file, QObject* parent)
        : QIODevice(parent), file_(std::move(file)), size_(file_.size())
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

// Read by the engine as it reads a file, on its own thread, in pieces as large as its pipe takes.
class BlocksDevice : public QIODevice {
public:
    BlocksDevice(QIODevice* file, PageBlocks blocks)
        : QIODevice(file->parent()), file_(file), blocks_(std::move(blocks))
    {
        file_->setParent(this);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool atEnd() const override { return ended_ && given_ == out_.size(); }
    // Of a size unknown until the end: the engine would take any size for the page's length. It reads a
    // sequential device to its end and then waits for the page's end for good.
    qint64 size() const override { return 0; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        while (given_ == out_.size() && !ended_) {
            char piece[64 * 1024];
            const qint64 read = file_->read(piece, sizeof piece);
            if (read < 0)
                return -1;
            out_ = read == 0 ? blocks_.finish() : blocks_.take({piece, static_cast<size_t>(read)});
            given_ = 0;
            ended_ = read == 0;
        }
        const size_t size = std::min(out_.size() - given_, static_cast<size_t>(maxSize));
        std::copy_n(out_.data() + given_, size, data);
        given_ += size;
        return static_cast<qint64>(size);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice* file_;
    PageBlocks blocks_;
    std::string out_;
    size_t given_ = 0;
    bool ended_ = false;
};

}  // namespace

QIODevice* openedInBlocks(QIODevice* file, PageBlocks blocks) { return new BlocksDevice(file, std::move(blocks)); }

// A path that the code page cannot hold lies in no archive, and so in no image: the engine's own file
// handling stands.
QIODevice* openServedFile(const QString& path, QObject* parent)
{
    if (!isAnsiRepresentable(path)) {
        auto* file = new QFile(path, parent);
        if (QFileInfo(path).isFile() && file->open(QIODevice::ReadOnly))
            return file;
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
