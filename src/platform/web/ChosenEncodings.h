#pragma once
#include <QByteArray>
#include <vector>

class QUrl;

// The encodings the reader chose for pages whose own one the program guessed wrong, kept by address across
// starts in "encodings", by the file the page is read from, whatever the letter case of its address. The page scheme serves a page in its chosen encoding over the page's own
// declaration; the find bar and the full-text index read by the rule as before.

struct PageEncoding {
    const char* name;    // as the menu shows it
    QByteArray charset;  // as the content type names it; empty for the rule
};
// "Автоматически" (the rule) first, then the encodings of old Russian archives.
const std::vector<PageEncoding>& pageEncodings();

// The charset chosen for the page, empty when the rule holds.
QByteArray chosenEncoding(const QUrl& url);
// The same for the file the page scheme serves, by its path on disk as found in any letter case.
QByteArray chosenEncodingOfFile(const QString& path);
// Chooses it for the pages (empty: the rule again) and keeps the choice.
void chooseEncoding(const std::vector<QUrl>& pages, const QByteArray& charset);
