#pragma once
#include <functional>

#include "platform/web/ServedPaths.h"

class QUrl;
class QWebEngineProfile;

// The view opens the files of the disk through a scheme of its own, so that a page that declares no
// encoding is read as windows-1251 (for file addresses the engine guesses the encoding from the content),
// and so that a page reads nothing but what it may. A served address is the file address with the scheme
// changed and a host that names the page's origin: the program's pages have one, each root another, so
// that an issue's pages cannot read the program's pages or another root's files by script. The two map
// onto each other. The file is found under its path in any letter case (pathIgnoringCase), so that links
// and pictures of the archives' pages open whatever case their authors typed.

// Before the engine starts: makes the scheme known to it.
void registerLocalPageScheme();
// Serves the scheme's requests for the pages of the profile.
void serveLocalPages(QWebEngineProfile& profile);
// What may be served, asked for again at each request; nothing is served until it is set.
void setServedFolders(std::function<const ServedFolders&()> folders);

// A local file address as the view opens it; other addresses as they are.
QUrl servedUrl(const QUrl& url);
// Whether a served address names a file that may be served and is not there.
bool servesMissingFile(const QUrl& url);
// Whether a served address has the origin of the file it names.
bool hasItsOrigin(const QUrl& url);
// The file address of a served one; other addresses as they are.
QUrl fileUrl(const QUrl& url);
