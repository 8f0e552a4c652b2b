#pragma once
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QMimeDatabase>
#include <QString>
#include <QTranslator>

// What some tests need of the machine beyond the program itself; without it they are skipped, saying why.

// Whether the face is installed under its own name, not stood in for by another.
inline bool fontInstalled(const QString& family) { return QFontInfo(QFont(family)).family() == family; }

// Whether the MIME database gives the file name's type by its extension.
inline bool mimeTypeKnown(const QString& fileName, const QString& type)
{
    return QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).name() == type;
}

// Whether the toolkit's Russian translations are installed.
inline bool russianTranslationsInstalled()
{
    return QTranslator().load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

// Whether the HTML engine's own pages can be shown in Russian.
inline bool russianEnginePagesInstalled()
{
    return QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtwebengine_locales/ru.pak");
}
