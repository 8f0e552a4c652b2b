#include "platform/web/ChosenEncodings.h"

#include <QUrl>

#include "memory/AddressTable.h"
#include "platform/web/KeptFiles.h"

namespace {

constexpr const char* kFileName = "encodings";
constexpr size_t kKeptPages = 1000;

// Read again when the configuration folder is another one.
AddressTable& chosen()
{
    static AddressTable table(kKeptPages);
    static std::string readFrom;
    const std::string path = keptFilePath(kFileName);
    if (path != readFrom) {
        table = AddressTable(kKeptPages);
        table.read(readKeptFile(kFileName));
        readFrom = path;
    }
    return table;
}

bool isOffered(const QByteArray& charset)
{
    for (const PageEncoding& encoding : pageEncodings())
        if (!charset.isEmpty() && encoding.charset == charset) return true;
    return false;
}

}  // namespace

const std::vector<PageEncoding>& pageEncodings()
{
    static const std::vector<PageEncoding> encodings{
        {"Автоматически", {}},          {"windows-1251", "windows-1251"}, {"KOI8-R", "koi8-r"},
        {"CP866", "ibm866"},             {"ISO-8859-5", "iso-8859-5"},    {"UTF-8", "utf-8"}};
    return encodings;
}

QByteArray chosenEncoding(const QUrl& url)
{
    const std::optional<std::string> charset = chosen().find(pageAddress(url));
    // A hand may have written anything there: only the menu's encodings reach the content type.
    if (!charset || !isOffered(QByteArray::fromStdString(*charset))) return {};
    return QByteArray::fromStdString(*charset);
}

void chooseEncoding(const std::vector<QUrl>& pages, const QByteArray& charset)
{
    for (const QUrl& page : pages) {
        const std::string address = pageAddress(page);
        if (charset.isEmpty()) chosen().remove(address);
        else chosen().set(address, charset.toStdString());
    }
    keepFile(kFileName, chosen().lines());
}
