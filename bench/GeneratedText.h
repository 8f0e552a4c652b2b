#pragma once
#include <random>
#include <string>

// Words of the magazine's topics in its 8-bit encoding, drawn at random: the same seed gives the same text.
class GeneratedText {
public:
    explicit GeneratedText(unsigned seed) : random_(seed) {}

    // From fewest to most words, separated by single spaces.
    std::string words(int fewest, int most);

private:
    std::mt19937 random_;
};
