#pragma once

class QByteArray;
class QString;
class QWebEngineView;

// Prints the shown page, with its frames as they show, through the system's print dialog. A failure goes
// to the error box.
void printPage(QWebEngineView& view);

// Saves the shown page as PDF, the engine printing it to the file chosen in a file dialog. A file that
// cannot be written goes to the error box as "Cannot create file <path>".
void savePageAsPdf(QWebEngineView& view);

// Writes the PDF the engine made to path; an empty one, the engine's way of saying it failed, is reported as
// a file that cannot be written, and no file is made.
void savePdf(const QString& path, const QByteArray& pdf);
