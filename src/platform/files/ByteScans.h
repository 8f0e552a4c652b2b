#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The scans that look at sixteen bytes at a time (thirty-two where the processor has them), written once in
// the compilers' vector extensions, which build to plain code where the target has no vector instructions.
// Each finds what its plain form finds; the tests and fuzz targets compare them.

// Where part first occurs in text, npos when it does not: as std::string_view::find. Two of part's bytes
// are looked for first, the second and the last, which in Russian text (where every other byte begins a
// letter) pass far fewer places on than its first.
size_t findBytes(std::string_view text, std::string_view part);

// The first byte at or after from that is a or b; npos when there is none.
size_t findEitherByte(std::string_view text, size_t from, char a, char b);

// A byte passes when, with the bits of loose set, it equals value. For two bytes that differ in one bit (the
// capital and small forms of most letters) exactly those two pass; for two that differ in more, a few others too.
struct ByteTest {
    unsigned char loose = 0;
    unsigned char value = 0;

    static constexpr ByteTest eitherOf(unsigned char a, unsigned char b)
    {
        return {static_cast<unsigned char>(a ^ b), static_cast<unsigned char>(a | b)};
    }
    constexpr bool passes(unsigned char b) const { return (b | loose) == value; }
};

// A quick test for the places where a text may start: a byte there and the byte probeOffset bytes on pass
// their tests. A place that passes still has to be compared; one that fails cannot hold the text.
struct PlaceSift {
    bool active = false;  // when false, no place passes
    ByteTest first;
    ByteTest probe;
    size_t probeOffset = 0;

    // Whether the place at of a text of size bytes passes, its probe inside the text.
    constexpr bool passes(const unsigned char* bytes, size_t size, size_t at) const
    {
        return active && at + probeOffset < size && first.passes(bytes[at]) && probe.passes(bytes[at + probeOffset]);
    }
};

// The first place at or after from that passes the sift, its probe inside the text; npos when there is none.
size_t findSiftedPlace(std::string_view text, size_t from, const PlaceSift& sift);

// A CR that no LF follows: it is dropped from its line before the line is judged.
inline bool isLoneCr(const unsigned char* bytes, size_t size, size_t at)
{
    return bytes[at] == '\r' && (at + 1 == size || bytes[at + 1] != '\n');
}

// One 64-byte stretch of a text: bit i stands for the byte at 64 * word + i.
struct MarkWord {
    uint64_t lineFeed = 0;
    // Places that pass either of two sifts, and lone CRs.
    uint64_t candidates = 0;

    bool operator==(const MarkWord&) const = default;
};

// How many bytes a marking pass takes at a time; the widest this processor has is chosen at run time. A
// pass may be asked for with any width the processor has.
enum class MarkInstructions { scalar, sse2, avx2 };
MarkInstructions bestMarkInstructions();

// Marks text's line feeds, and as candidates its lone CRs and the places that pass one sift or the other,
// into words, one a 64-byte stretch.
void markLineWords(std::string_view text, const PlaceSift& one, const PlaceSift& other, MarkInstructions instructions,
                   std::vector<MarkWord>& words);

// text[from, to) into out in the form its words are matched in, where that keeps their length in UTF-8:
// Latin A to Z and Cyrillic А to Я lower-cased, ё and Ё made е. Enough to find where a word may be; whether
// it is one is then asked of the word itself. The bytes just outside the range are read too, so that a
// letter cut by its edge is told right.
void lowerSameLength(std::string_view text, size_t from, size_t to, std::string& out);
