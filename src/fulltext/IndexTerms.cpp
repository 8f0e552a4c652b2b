#include "fulltext/IndexTerms.h"

#include <charconv>

std::string withoutYo(std::string_view text)
{
    std::string out(text);
    for (size_t at = out.find('\xD1'); at != std::string::npos && at + 1 < out.size(); at = out.find('\xD1', at + 1))
        if (out[at + 1] == '\x91') {
            out[at] = '\xD0';
            out[at + 1] = '\xB5';
        }
    for (size_t at = out.find('\xD0'); at != std::string::npos && at + 1 < out.size(); at = out.find('\xD0', at + 1))
        if (out[at + 1] == '\x81')
            out[at + 1] = '\x95';
    return out;
}

std::string storedArticle(int32_t issue, std::string_view href, std::string_view title, const TextPlace& text)
{
    std::string data = std::to_string(issue) + ' ' + std::to_string(href.size()) + ' ' + std::to_string(title.size()) +
                       ' ' + std::to_string(text.offset) + ' ' + std::to_string(text.size) + ' ' +
                       std::to_string(text.check) + '\n';
    data.append(href).append(title);
    return data;
}

bool readStoredArticle(std::string_view data, StoredArticle& article)
{
    size_t hrefSize = 0, titleSize = 0;
    const char* at = data.data();
    const char* end = data.data() + data.size();
    auto number = [&](auto& value, char after) {
        const auto read = std::from_chars(at, end, value);
        if (read.ec != std::errc() || read.ptr == end || *read.ptr != after)
            return false;
        at = read.ptr + 1;
        return true;
    };
    if (!number(article.issue, ' ') || !number(hrefSize, ' ') || !number(titleSize, ' ') ||
        !number(article.text.offset, ' ') || !number(article.text.size, ' ') || !number(article.text.check, '\n'))
        return false;
    const size_t head = static_cast<size_t>(at - data.data());
    if (hrefSize > data.size() - head || titleSize != data.size() - head - hrefSize)
        return false;
    article.href = data.substr(head, hrefSize);
    article.title = data.substr(head + hrefSize, titleSize);
    return true;
}
