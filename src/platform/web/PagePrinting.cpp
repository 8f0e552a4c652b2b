#include "platform/web/PagePrinting.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QWebEngineView>
#include <memory>

#include "platform/toolkit/Guarded.h"
#include "platform/files/Cp1251.h"
#include "platform/files/Error.h"
#include "platform/web/LocalPages.h"

namespace {

void report(const std::string& text)
{
    guarded([&] { throw Error(text); });
}

// The shown file's name with .pdf, in the home folder.
QString suggestedPdfPath(const QWebEngineView& view)
{
    QString name = QFileInfo(fileUrl(view.url()).path()).completeBaseName();
    if (name.isEmpty())
        name = QStringLiteral("page");
    return QDir::home().filePath(name + QStringLiteral(".pdf"));
}

}  // namespace

void printPage(QWebEngineView& view)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), &view);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The engine prints in the background and says when it is done with the printer; the connection lives
    // until then.
    auto* job = new QObject(&view);
    QObject::connect(&view, &QWebEngineView::printFinished, job, [job, printer](bool printed) {
        job->deleteLater();
        if (!printed)
            report("Printing failed");
    });
    view.print(printer.get());
}

void savePageAsPdf(QWebEngineView& view)
{
    const QString path = QFileDialog::getSaveFileName(&view, QString::fromUtf8("Сохранить как PDF"),
                                                      suggestedPdfPath(view), QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    view.printToPdf([path](const QByteArray& pdf) { savePdf(path, pdf); });
}

void savePdf(const QString& path, const QByteArray& pdf)
{
    // The file is written whole or not at all, an old one left as it was on a failure.
    QSaveFile file(path);
    const bool saved = !pdf.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() &&
                       file.commit();
    if (!saved)
        report("Cannot create file " + toAnsi(path));
}
