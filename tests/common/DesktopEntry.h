#pragma once
#include <QFile>
#include <QString>

// The value of a key of the program's desktop entry as shipped, empty when the entry has no such key.
inline QString shippedDesktopEntryValue(const QString& key)
{
    QFile entry(QStringLiteral(PELORA_SOURCE_DIR "/packaging/com.example.pelora.reader.desktop"));
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    while (!entry.atEnd()) {
        const QString line = QString::fromUtf8(entry.readLine()).chopped(1);
        if (line.startsWith(key + '='))
            return line.mid(key.size() + 1);
    }
    return {};
}
