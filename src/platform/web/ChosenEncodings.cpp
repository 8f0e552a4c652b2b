/*
 * Remembers, by file address, the charset chosen for a page and gives it out on request. Page
 * addresses and disk paths are both brought to one key form, so a choice made through pageKey() is
 * found again through fileKey(). The table lives in chosen(), which lookups and changes go
 * through, and is written out after a change.
 */
#include "platform/web/ChosenEncodings.h"

#include <QUrl>

#include "memory/AddressTable.h"
#include "platform/files/CaselessPath.h"
#include "platform/files/Cp1251.h"
#include "platform/web/KeptFiles.h"
#include "platform/web/LocalPages.h"

namespace {

constexpr const char* kFileName = "encodings";
constexpr size_t kKeptPages = 1000;

// Read again when the configuration folder is another one.
AddressTable& chosen()
{
    static AddressTable table(kKeptPages);
    static std::string readFrom;
    const std::string path = keptFilePath(kFileName);
    // The path stands for the folder: while it stays the same, the table in memory is used and the
    // file is not read again.
    if (path != readFrom) {
        table = AddressTable(kKeptPages);
        table.read(readKeptFile(kFileName));
        readFrom = path;
    }
    return table;
}

// The file's address as the page scheme finds it on disk.
std::string fileKey(const QString& path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toStdString();
}

std::string pageKey(const QUrl& url)
{
    // toLocalFile() drops query and fragment, so a.htm#one and a.htm share a choice.
    const QString path = fileUrl(url).toLocalFile();
    return fileKey(isAnsiRepresentable(path) ? fromAnsi(pathIgnoringCase(toAnsi(path))) : path);
}

bool isOffered(const QByteArray& charset)
{
    // The menu's first entry has an empty charset, which must not count as an offered encoding.
    for (const PageEncoding& encoding : pageEncodings())
        if (!charset.isEmpty() && encoding.charset == charset)
            return true;
    return false;
}

// A hand may have written anything there: only the menu's encodings reach the content type.
QByteArray chosenFor(const std::string& key)
{
    const std::optional<std::string> charset = chosen().find(key);
    if (!charset || !isOffered(QByteArray::fromStdString(*charset)))
        return {};
    return QByteArray::fromStdString(*charset);
}

}  // namespace

const std::vector<PageEncoding>& pageEncodings()
{
    static const std::vector<PageEncoding> encodings{{"Автоматически", {}},        {"windows-1251", "windows-1251"},
                                                     {"KOI8-R", "koi8-r"},         {"CP866", "ibm866"},
                                                     {"ISO-8859-5", "iso-8859-5"}, {"UTF-8", "utf-8"}};
    return encodings;
}

QByteArray chosenEncoding(const QUrl& url) { return chosenFor(pageKey(url)); }

QByteArray chosenEncodingOfFile(const QString& path) { return chosenFor(fileKey(path)); }

void chooseEncoding(const std::vector<QUrl>& pages, const QByteArray& charset)
{
    for (const QUrl& page : pages) {
        const std::string address = pageKey(page);
        if (charset.isEmpty())
            chosen().remove(address);
        else
            chosen().set(address, charset.toStdString());
    }
    // Written once after the loop, whatever the number of pages.
    keepFile(kFileName, chosen().lines());
}
