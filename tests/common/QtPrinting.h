#pragma once
#include <iosfwd>

// A failure shows Qt's strings as their text; the test framework would give each character's bytes.
// Every test source gets this header from the build, so that no comparison of strings misses it; it names
// Qt's classes only, since some sources must include other libraries before any Qt header.
class QString;
template <typename T>
class QList;

void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QList<QString>& list, std::ostream* out);
