/*
 * Prints Qt strings in quotes and lists in braces: two items give { "a", "b" }, an empty list
 * gives {}.
 */
#include "common/QtPrinting.h"

#include <QString>
#include <QStringList>
#include <ostream>

void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

void PrintTo(const QList<QString>& list, std::ostream* out)
{
    *out << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        *out << (i == 0 ? " " : ", ");
        PrintTo(list[i], out);
    }
    *out << (list.isEmpty() ? "}" : " }");
}
