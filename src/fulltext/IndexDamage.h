#pragma once
#include <string>
#include <xapian.h>

// Damage may be met wherever the index is read: opening a part, bringing it in step, a query reading its
// documents and records. It is answered in one way, here: the parts are thrown away and the index is made
// anew from the list page, which it is always made from.

// The system's reason the library gives with its error, as an errno, when it is one the index tells apart;
// 0 when it gives none of them.
int systemErrorOf(const Xapian::Error& e);

// Whether the library's error tells of damage (a part that cannot be opened or read, records at odds with
// their documents), rather than of a lock another holds or a write the system refused (a full disk, a
// folder it may not write, no descriptor left): making the index anew would meet those again.
bool isIndexDamage(const Xapian::Error& e);

// Throws the index's parts away, keeping its folder, which is the user's own.
void discardIndexParts(const std::string& indexFolder);

// Runs use; when it meets damage, remake makes the index anew and use runs once more. Any other failure,
// and damage met again, go to the caller.
template <typename Use, typename Remake>
auto mendingDamage(Use&& use, Remake&& remake) -> decltype(use())
{
    try {
        return use();
    } catch (const Xapian::Error& e) {
        if (!isIndexDamage(e))
            throw;
    }
    remake();
    return use();
}
