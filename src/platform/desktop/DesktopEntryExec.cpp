/*
 * Turns an Exec value into a program and its arguments in two passes. The first resolves the
 * string escapes of the entry file; the second walks the result once, collecting a word and
 * closing it at each unquoted blank. The second pass reads backslashes again, now with their
 * quoting meaning, so the passes have to run in this order and once each. A command line that
 * breaks the rules gives an empty list and not a partial one.
 */
#include "platform/desktop/DesktopEntryExec.h"

#include <string_view>

namespace {

bool isBlank(char character) { return character == ' ' || character == '\t' || character == '\n'; }

// What a backslash inside quotes stands before.
bool isQuotedEscape(char character)
{
    return character == '"' || character == '`' || character == '$' || character == '\\';
}

bool isDeprecatedFieldCode(char code) { return std::string_view("dDnNvm").find(code) != std::string_view::npos; }

}  // namespace

// A backslash that ends the value has nothing to escape and is kept. A value written as \\$
// becomes \$ here, which execArguments then reads inside quotes as a plain $.
std::string desktopEntryString(const std::string& value)
{
    std::string result;
    result.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            result += value[i];
            continue;
        }
        switch (value[i + 1]) {
        case 's':
            result += ' ';
            break;
        case 'n':
            result += '\n';
            break;
        case 't':
            result += '\t';
            break;
        case 'r':
            result += '\r';
            break;
        case '\\':
            result += '\\';
            break;
        default:
            result += '\\';
            continue;  // the next character is read as it is
        }
        ++i;
    }
    return result;
}

std::vector<std::string> execArguments(const std::string& exec, const ExecFields& fields)
{
    std::vector<std::string> arguments;
    std::string word;
    bool inWord = false;  // a pair of quotes alone is an empty argument; a code that gives nothing is none
    bool addressPlaced = false;
    // Goes by inWord and not by the word's length, so that "" gives an empty argument while two
    // blanks in a row give none.
    auto endWord = [&] {
        if (inWord)
            arguments.push_back(word);
        word.clear();
        inWord = false;
    };

    for (size_t i = 0; i < exec.size(); ++i) {
        const char character = exec[i];
        if (isBlank(character)) {
            endWord();
        } else if (character == '"') {
            // Quotes do not end a word: a"b c"d is the single argument ab cd.
            inWord = true;
            for (++i; i < exec.size() && exec[i] != '"'; ++i) {
                if (exec[i] == '\\' && i + 1 < exec.size() && isQuotedEscape(exec[i + 1])) {
                    ++i;
                } else if (exec[i] == '%') {
                    // Inside quotes only %% is accepted; the step to its second % lets the append
                    // below add one percent sign.
                    if (i + 1 == exec.size() || exec[i + 1] != '%')
                        return {};
                    ++i;
                }
                word += exec[i];
            }
            if (i == exec.size())
                return {};
        } else if (character != '%') {
            word += character;
            inWord = true;
        } else {
            if (++i == exec.size())
                return {};
            const char code = exec[i];
            switch (code) {
            case '%':
                word += '%';
                inWord = true;
                break;
            case 'u':
            case 'U':
            case 'f':
            case 'F':
                // The address joins the word being built and is not scanned again, so blanks and
                // quotes in it split nothing: --url=%u with the address a b gives the one argument
                // --url=a b.
                word += fields.address;
                inWord = true;
                addressPlaced = true;
                break;
            case 'c':
                word += fields.name;
                // An empty name starts no word, but leaves one already started as it is.
                inWord = inWord || !fields.name.empty();
                break;
            case 'k':
                word += fields.location;
                inWord = inWord || !fields.location.empty();
                break;
            // The icon pair goes straight into the list and not through word, so the code has to
            // stand alone: x%i and %ix are both refused.
            case 'i':
                // Two arguments of its own, or none.
                if (inWord || (i + 1 < exec.size() && !isBlank(exec[i + 1])))
                    return {};
                if (!fields.icon.empty())
                    arguments.insert(arguments.end(), {"--icon", fields.icon});
                break;
            default:
                if (!isDeprecatedFieldCode(code))
                    return {};
                break;
            }
        }
    }
    endWord();
    if (arguments.empty())
        return {};
    // Comes after the last word is closed, so that the address ends up as the final argument.
    if (!addressPlaced)
        arguments.push_back(fields.address);
    return arguments;
}
