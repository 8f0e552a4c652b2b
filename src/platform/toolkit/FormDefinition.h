#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The text of a window definition, parsed; nothing is created yet.
struct DefValue {
    enum class Kind { String, Number, Identifier, Set };
    Kind kind = Kind::Number;
    std::string text;                // String (UTF-8), Identifier
    int64_t number = 0;              // Number
    bool hex = false;                // Number written as $hex digits: the bits of the property's type
    std::vector<std::string> items;  // Set
};

struct DefProperty {
    std::string name;  // may be dotted: Font.Name
    DefValue value;
    int line = 0;
};

struct DefObject {
    std::string name;
    std::string className;
    int line = 0;
    std::vector<DefProperty> properties;
    std::vector<DefObject> children;
};

// Raises Error("<source>, line N: ...") on a malformed text.
DefObject parseFormDefinition(const std::string& text, const std::string& source);

std::string definitionError(const std::string& source, int line, const std::string& what);
