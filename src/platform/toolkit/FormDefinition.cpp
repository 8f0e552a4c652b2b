/*
 * Turns the text of a window definition into a tree of DefObject and creates no component. The
 * parser works by lines: its constructor cuts the text up, and index_ points at the first line not
 * yet used up. parseObject() calls itself for a nested object and hands other lines to
 * parseProperty(), which leaves the part after the '=' to parseValue(). The first mistake in the
 * text raises an Error with the source and the line, so a caller never gets half a tree.
 */
#include "platform/toolkit/FormDefinition.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/files/Error.h"

std::string definitionError(const std::string& source, int line, const std::string& what)
{
    return source + ", line " + std::to_string(line) + ": " + what;
}

namespace {

// Allows the dot, for property names such as Font.Name; isIdentifier() does not, so object and
// class names have no parts. The cast matters because isalnum is undefined for a negative char.
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

bool isIdentifier(const std::string& s)
{
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s.front())))
        return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

// Deeper nesting is no window anyone draws; it would only exhaust the stack.
constexpr int kMaxDepth = 256;

class Parser {
public:
    Parser(const std::string& text, const std::string& source) : source_(source)
    {
        size_t start = 0;
        // The loop also runs when start equals the size, so even an empty text gives one line and
        // lineNo() never falls below 1. A text that ends with a newline gets an empty last line,
        // which skipBlank() passes over.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines_.push_back(line);
            start = end + 1;
        }
    }

    DefObject parse()
    {
        DefObject root = parseObject();
        skipBlank();
        if (index_ < lines_.size())
            fail(lineNo(), "text after the last 'end'");
        return root;
    }

private:
    [[noreturn]] void fail(int line, const std::string& what) const
    {
        throw Error(definitionError(source_, line, what));
    }
    // Past the end of the text, the last line.
    int lineNo() const { return static_cast<int>(std::min(index_ + 1, lines_.size())); }

    static std::string trimmed(const std::string& s)
    {
        size_t b = s.find_first_not_of(" \t");
        if (b == std::string::npos)
            return {};
        size_t e = s.find_last_not_of(" \t");
        return s.substr(b, e - b + 1);
    }

    void skipBlank()
    {
        while (index_ < lines_.size() && trimmed(lines_[index_]).empty())
            ++index_;
    }

    DefObject parseObject(int depth = 1)
    {
        skipBlank();
        if (index_ >= lines_.size())
            fail(lineNo(), "'object' expected");
        std::string head = trimmed(lines_[index_]);
        DefObject obj;
        obj.line = lineNo();
        if (head.rfind("object ", 0) != 0)
            fail(obj.line, "'object' expected");
        size_t colon = head.find(':');
        if (colon == std::string::npos)
            fail(obj.line, "':' expected after the object name");
        // The 7 is the length of "object " with its space. In "object Button1: TButton" the colon
        // is at 14, so the name is the 7 characters from index 7 on.
        obj.name = trimmed(head.substr(7, colon - 7));
        obj.className = trimmed(head.substr(colon + 1));
        if (obj.name.empty() || obj.className.empty())
            fail(obj.line, "object name and class expected");
        if (!isIdentifier(obj.name))
            fail(obj.line, "bad object name '" + obj.name + "'");
        if (!isIdentifier(obj.className))
            fail(obj.line, "bad class name '" + obj.className + "'");
        // The root is at depth 1, so 256 levels pass and the 257th is refused before its children
        // are read. The limit also bounds readChildren() in the form reader, which calls itself
        // over the same tree.
        if (depth > kMaxDepth)
            fail(obj.line, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
        ++index_;
        for (;;) {
            skipBlank();
            if (index_ >= lines_.size())
                fail(obj.line, "'end' missing for " + obj.name);
            std::string line = trimmed(lines_[index_]);
            if (line == "end") {
                ++index_;
                return obj;
            }
            if (line.rfind("object ", 0) == 0) {
                // The nested call has already stepped over its own 'end', so index_ must not move
                // again here.
                obj.children.push_back(parseObject(depth + 1));
                continue;
            }
            obj.properties.push_back(parseProperty(line));
            // This step comes after parseProperty(), which takes its line number from index_.
            ++index_;
        }
    }

    DefProperty parseProperty(const std::string& line)
    {
        DefProperty p;
        p.line = lineNo();
        // The first '=' divides the line, so Caption = 'a=b' keeps the second one in its value.
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            fail(p.line, "'=' expected");
        p.name = trimmed(line.substr(0, eq));
        if (p.name.empty())
            fail(p.line, "property name expected");
        for (char c : p.name)
            if (!isIdentChar(c))
                fail(p.line, "bad property name '" + p.name + "'");
        p.value = parseValue(trimmed(line.substr(eq + 1)), p.line);
        return p;
    }

    DefValue parseValue(const std::string& v, int line)
    {
        DefValue value;
        if (v.empty())
            fail(line, "value expected");
        if (v.front() == '\'' || v.front() == '#') {
            value.kind = DefValue::Kind::String;
            value.text = parseString(v, line);
            return value;
        }
        if (v.front() == '[') {
            value.kind = DefValue::Kind::Set;
            // A lone '[' fails here too, so v has at least two characters when the brackets are
            // cut off, and [] gives an empty set.
            if (v.back() != ']')
                fail(line, "']' expected");
            std::string inner = v.substr(1, v.size() - 2);
            size_t start = 0;
            while (start < inner.size()) {
                size_t comma = inner.find(',', start);
                if (comma == std::string::npos)
                    comma = inner.size();
                std::string item = trimmed(inner.substr(start, comma - start));
                if (item.empty())
                    fail(line, "set element expected");
                value.items.push_back(item);
                start = comma + 1;
            }
            return value;
        }
        if (v.front() == '-' || std::isdigit(static_cast<unsigned char>(v.front())) || v.front() == '$') {
            value.kind = DefValue::Kind::Number;
            value.hex = v.front() == '$';
            const char* first = v.data() + (value.hex ? 1 : 0);
            const char* last = v.data() + v.size();
            auto [ptr, ec] = std::from_chars(first, last, value.number, value.hex ? 16 : 10);
            // from_chars stops at the first character it cannot use, so comparing ptr with last
            // refuses 12px. It takes a minus sign in base 16 as well, and the test for a negative
            // number refuses $-5. A number too large for int64_t sets ec.
            if (ec != std::errc() || ptr != last || (value.hex && value.number < 0))
                fail(line, "bad number '" + v + "'");
            return value;
        }
        for (char c : v)
            if (!isIdentChar(c))
                fail(line, "bad value '" + v + "'");
        value.kind = DefValue::Kind::Identifier;
        value.text = v;
        return value;
    }

    // Quoted runs ('' is one quote) and character codes (#13) in any sequence.
    std::string parseString(const std::string& v, int line) const
    {
        std::string text;
        size_t i = 0;
        while (i < v.size()) {
            if (v[i] == '#') {
                size_t end = i + 1;
                while (end < v.size() && std::isdigit(static_cast<unsigned char>(v[end])))
                    ++end;
                int code = 0;
                auto [ptr, ec] = std::from_chars(v.data() + i + 1, v.data() + end, code);
                // Codes end at 127 because the text is UTF-8, where a single byte above that is
                // not a character.
                if (end == i + 1 || ec != std::errc() || ptr != v.data() + end || code > 127)
                    fail(line, "bad character code in '" + v + "'");
                text += static_cast<char>(code);
                i = end;
                continue;
            }
            if (v[i] != '\'')
                fail(line, "text after the string");
            // Starts past the opening quote and leaves i past the closing one. In 'A''B'#33 the
            // doubled quote adds one quote and the run goes on, then the outer loop adds character
            // 33, which gives A'B! as the text.
            for (++i;; ++i) {
                if (i >= v.size())
                    fail(line, "unterminated string");
                if (v[i] == '\'') {
                    if (i + 1 < v.size() && v[i + 1] == '\'') {
                        text += '\'';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += v[i];
            }
        }
        return text;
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
