#pragma once
#include <cstdint>
#include <optional>
#include <string>

// Number systems of the numeric edit.
enum TacNumberEditKind : uint8_t { neDec, neHex, neBin };

// The characters that typing may insert, by kind.
const std::string& acceptedCharacters(TacNumberEditKind kind);
// The text that shows a number in a kind.
std::string numberText(TacNumberEditKind kind, int32_t value);
// The value a program may set: never below 0, never above a bound (0 is no bound).
int32_t clampedValue(int32_t value, int32_t maxValue);
// Whether a text and its number pass the bound maxValue (not 0). The text may not be longer than the bound's
// own text, nor come after it at the same length (letter case ignored in hexadecimal).
bool withinBound(TacNumberEditKind kind, const std::string& text, int32_t number, int32_t maxValue);

// What the numeric edit does with a changed text.
struct NumberTextVerdict {
    enum class Outcome {
        Emptied,     // the value becomes 0; the text stays empty
        NotANumber,  // the previous text is written back as an ordinary change
        Accepted,    // the value becomes the number
        Refused,     // the previous text is written back silently; the value stays
    };
    Outcome outcome = Outcome::Emptied;
    int32_t number = 0;
    // Decimal text whose leading zeros were dropped because a digit was typed; written silently first.
    std::optional<std::string> trimmed;
    // After the trimmed write the caret goes to the end, unless a "0" typed before a number kept it at the start.
    bool caretToEnd = false;
};

// lastCharacter is the code of the last typed character, 0 after the Delete key.
NumberTextVerdict judgeNumberText(TacNumberEditKind kind, const std::string& text, uint16_t lastCharacter,
                                  int32_t maxValue);
