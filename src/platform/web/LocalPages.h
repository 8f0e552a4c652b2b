#pragma once
class QUrl;
class QWebEngineProfile;

// The view opens the files of the disk through a scheme of its own, so that a page that declares no
// encoding is read as windows-1251: for file addresses the engine guesses the encoding from the content.
// A served address is the file address with the scheme changed; the two map onto each other. The file is
// found under its path in any letter case (pathIgnoringCase), so that links and pictures of the archives'
// pages open whatever case their authors typed.

// Before the engine starts: makes the scheme known to it.
void registerLocalPageScheme();
// Serves the scheme's requests for the pages of the profile.
void serveLocalPages(QWebEngineProfile& profile);

// A local file address as the view opens it; other addresses as they are.
QUrl servedUrl(const QUrl& url);
// Whether a served address names a file that is not there.
bool servesMissingFile(const QUrl& url);
// The file address of a served one; other addresses as they are.
QUrl fileUrl(const QUrl& url);
