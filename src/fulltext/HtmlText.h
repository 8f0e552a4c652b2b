#pragma once
#include <string>
#include <string_view>

// The text a reader sees in a piece of HTML given as UTF-8: tags dropped, and comments, CDATA sections,
// declarations and processing instructions with them; the contents of script, style and title elements
// dropped, entities decoded, control characters and runs of white space made one blank. A tag that ends a
// line or a block (p, br, td, div...) or stands in the place of text (img, input...) stands for a blank;
// any other for nothing, so that a word set in two styles stays one word.
std::string htmlToText(std::string_view html);

// Decodes one entity at the start of text ("&amp;", "&#1025;", "&#x401;"), appending its UTF-8 to out;
// the number of bytes it took, 0 when text starts with no entity known here.
size_t decodeEntity(std::string_view text, std::string& out);
