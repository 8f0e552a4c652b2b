/*
 * Turns the text of a form definition into a tree of objects with their properties. The text is
 * first cut into lines; then each object is read from its head line to its "end", with a recursive
 * call for every object nested in it. The calls share one line index that only moves forward. The
 * first mistake raises an Error with the source and line, so a caller gets a whole tree or none.
 */
#include "platform/FormDefinition.h"

#include <cctype>
#include <charconv>

#include "platform/Error.h"

std::string definitionError(const std::string& source, int line, const std::string& what)
{
    return source + ", line " + std::to_string(line) + ": " + what;
}

namespace {

// The cast is needed because isalnum is undefined for negative values, which bytes above 127 are
// where char is signed. The dot admits names such as "Font.Color".
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

class Parser {
public:
    Parser(const std::string& text, const std::string& source) : source_(source)
    {
        size_t start = 0;
        // The "<=" also takes the empty piece at the text's end: "a" with a line feed gives "a"
        // and an empty line, and an empty text gives one empty line. After the last piece start is
        // size + 1, which ends the loop.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            // Lines ending in CR LF are read like those ending in LF alone.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines_.push_back(line);
            start = end + 1;
        }
    }

    DefObject parse()
    {
        DefObject root = parseObject();
        skipBlank();
        if (index_ < lines_.size()) fail(lineNo(), "text after the last 'end'");
        return root;
    }

private:
    [[noreturn]] void fail(int line, const std::string& what) const { throw Error(definitionError(source_, line, what)); }
    int lineNo() const { return static_cast<int>(index_) + 1; }

    static std::string trimmed(const std::string& s)
    {
        size_t b = s.find_first_not_of(" \t");
        if (b == std::string::npos) return {};
        size_t e = s.find_last_not_of(" \t");
        return s.substr(b, e - b + 1);
    }

    void skipBlank()
    {
        while (index_ < lines_.size() && trimmed(lines_[index_]).empty()) ++index_;
    }

    DefObject parseObject()
    {
        skipBlank();
        if (index_ >= lines_.size()) fail(lineNo(), "'object' expected");
        std::string head = trimmed(lines_[index_]);
        DefObject obj;
        obj.line = lineNo();
        if (head.rfind("object ", 0) != 0) fail(obj.line, "'object' expected");
        size_t colon = head.find(':');
        if (colon == std::string::npos) fail(obj.line, "':' expected after the object name");
        // 7 is the length of "object ". In "object Ok: TButton" the colon is at 9, so two
        // characters, "Ok", are taken. The prefix was checked above, so the colon cannot stand
        // before 7.
        obj.name = trimmed(head.substr(7, colon - 7));
        obj.className = trimmed(head.substr(colon + 1));
        if (obj.name.empty() || obj.className.empty()) fail(obj.line, "object name and class expected");
        ++index_;
        for (;;) {
            skipBlank();
            // Reports the line where the unclosed object began, as the text's end would not tell
            // which one it was.
            if (index_ >= lines_.size()) fail(obj.line, "'end' missing for " + obj.name);
            std::string line = trimmed(lines_[index_]);
            if (line == "end") {
                ++index_;
                return obj;
            }
            if (line.rfind("object ", 0) == 0) {
                // The nested call has already moved past its own "end", so index_ is not advanced
                // here as it is after a property.
                obj.children.push_back(parseObject());
                continue;
            }
            obj.properties.push_back(parseProperty(line));
            ++index_;
        }
    }

    DefProperty parseProperty(const std::string& line)
    {
        DefProperty p;
        p.line = lineNo();
        // The first "=" divides the line, so a quoted value may contain others.
        size_t eq = line.find('=');
        if (eq == std::string::npos) fail(p.line, "'=' expected");
        p.name = trimmed(line.substr(0, eq));
        if (p.name.empty()) fail(p.line, "property name expected");
        for (char c : p.name)
            if (!isIdentChar(c)) fail(p.line, "bad property name '" + p.name + "'");
        p.value = parseValue(trimmed(line.substr(eq + 1)), p.line);
        return p;
    }

    DefValue parseValue(const std::string& v, int line)
    {
        DefValue value;
        if (v.empty()) fail(line, "value expected");
        if (v.front() == '\'') {
            value.kind = DefValue::Kind::String;
            size_t i = 1;
            for (;;) {
                if (i >= v.size()) fail(line, "unterminated string");
                if (v[i] == '\'') {
                    // A doubled quote stands for one quote in the text: 'it''s' gives it's. A
                    // single one closes the string.
                    if (i + 1 < v.size() && v[i + 1] == '\'') {
                        value.text += '\'';
                        i += 2;
                        continue;
                    }
                    break;
                }
                value.text += v[i++];
            }
            // i is at the closing quote, which must be the last character.
            if (i + 1 != v.size()) fail(line, "text after the string");
            return value;
        }
        if (v.front() == '[') {
            value.kind = DefValue::Kind::Set;
            // A lone "[" fails here, so v has at least two characters and size() - 2 below cannot
            // wrap.
            if (v.back() != ']') fail(line, "']' expected");
            std::string inner = v.substr(1, v.size() - 2);
            size_t start = 0;
            // "[]" gives an empty set, as the loop does not run; "[a,,b]" fails at its empty
            // element.
            while (start < inner.size()) {
                size_t comma = inner.find(',', start);
                if (comma == std::string::npos) comma = inner.size();
                std::string item = trimmed(inner.substr(start, comma - start));
                if (item.empty()) fail(line, "set element expected");
                value.items.push_back(item);
                start = comma + 1;
            }
            return value;
        }
        if (v.front() == '-' || std::isdigit(static_cast<unsigned char>(v.front())) || v.front() == '$') {
            value.kind = DefValue::Kind::Number;
            bool hex = v.front() == '$';
            // from_chars reads a "-" itself but not the "$", which is skipped: "$1F" gives 31.
            const char* first = v.data() + (hex ? 1 : 0);
            const char* last = v.data() + v.size();
            auto [ptr, ec] = std::from_chars(first, last, value.number, hex ? 16 : 10);
            // Both checks are needed: ec tells of missing digits or a number out of range, ptr of
            // leftovers as in "12x".
            if (ec != std::errc() || ptr != last) fail(line, "bad number '" + v + "'");
            return value;
        }
        for (char c : v)
            if (!isIdentChar(c)) fail(line, "bad value '" + v + "'");
        value.kind = DefValue::Kind::Identifier;
        value.text = v;
        return value;
    }

    std::string source_;
    std::vector<std::string> lines_;
    size_t index_ = 0;
};

}  // namespace

DefObject parseFormDefinition(const std::string& text, const std::string& source)
{
    return Parser(text, source).parse();
}
