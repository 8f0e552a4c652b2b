// The page charset rule against a plain scan: a byte-order mark, or a "charset" inside a <meta ...> tag
// that begins in the bytes the engine looks at (the head, and at least the first 1024 bytes).
#include <algorithm>
#include <cctype>

#include "FuzzInput.h"
#include "platform/files/PageCharset.h"

namespace {

bool wordAt(std::string_view text, size_t at, std::string_view lowerWord)
{
    if (at + lowerWord.size() > text.size())
        return false;
    for (size_t i = 0; i < lowerWord.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != lowerWord[i])
            return false;
    return true;
}

bool modelDeclares(std::string_view page)
{
    for (std::string_view mark : {"\xEF\xBB\xBF", "\xFE\xFF", "\xFF\xFE"})
        if (page.substr(0, mark.size()) == mark)
            return true;
    size_t headEnd = page.size();
    for (size_t at = 0; at < page.size() && headEnd == page.size(); ++at)
        if (wordAt(page, at, "</head") || wordAt(page, at, "<body") || wordAt(page, at, "<frameset"))
            headEnd = at;
    const std::string_view looked = page.substr(0, std::min(page.size(), std::max<size_t>(headEnd, 1024)));
    bool inMeta = false;
    for (size_t at = 0; at < looked.size(); ++at) {
        if (looked[at] == '>')
            inMeta = false;
        if (wordAt(looked, at, "<meta"))
            inMeta = true;
        if (inMeta && wordAt(looked, at, "charset"))
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string page = inputText(data, size);
    const bool declared = declaresCharset(page);
    if (declared != modelDeclares(page))
        reportMismatch("declares a charset", modelDeclares(page) ? "yes" : "no", declared ? "yes" : "no");
    return 0;
}
