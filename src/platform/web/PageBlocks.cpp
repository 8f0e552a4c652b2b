/*
 * Rewrites a page that arrives in chunks so that its finished blocks sit in divs the engine may
 * skip while out of view. take() first checks that the page opens with the format's header, then
 * feeds whole lines to takeLine(), which ends a block only at a blockStart line, once the block is
 * big enough and readTags() has left no element open. One finished block is held back until the
 * next one ends. Markup that cannot be cut switches the rest to passing through unchanged.
 * finish() comes last and gives out what still waits.
 */
#include "platform/web/PageBlocks.h"

#include <algorithm>
#include <array>

namespace {

// On paper the wrappers lose their boxes, and with them the skipping of what is out of view.
constexpr std::string_view kStyle =
    "<style>.pelora-block{content-visibility:auto}@media print{.pelora-block{display:contents}}</style>";

// Digits belong to names too, so that h1 and h2 are told apart.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

template <size_t N>
bool among(const std::string& name, const std::array<std::string_view, N>& names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that hold nothing, and those the parser opens again after a block's end.
constexpr std::array<std::string_view, 18> kEmpty{"area",  "base",  "basefont", "bgsound", "br",    "col",
                                                  "embed", "frame", "hr",       "img",     "input", "keygen",
                                                  "link",  "meta",  "param",    "source",  "track", "wbr"};
constexpr std::array<std::string_view, 13> kReopened{"b", "big",   "code",   "em",     "font", "i", "nobr",
                                                     "s", "small", "strike", "strong", "tt",   "u"};
// Elements whose content is no markup, that parse by rules of their own, or that a block's end cannot
// close: after one, the page is given as it is.
constexpr std::array<std::string_view, 20> kUncut{
    "applet", "frameset", "iframe", "marquee", "math",  "noembed",  "noframes", "noscript", "object", "plaintext",
    "script", "select",   "style",  "svg",     "table", "template", "textarea", "title",    "xmp",    "html"};

}  // namespace

// In pixels: ten breaks and two headings give 10 * 19 + 2 * 37 = 264.
int guessedHeight(int lineBreaks, int headings) { return lineBreaks * 19 + headings * 37; }

std::string PageBlocks::take(std::string_view bytes)
{
    std::string out;
    if (mode_ == Mode::asItIs)
        return std::string(bytes);
    partial_.append(bytes);
    if (mode_ == Mode::header) {
        // The header may come split over several calls; nothing is given out until it can be
        // compared whole.
        if (partial_.size() < format_.header.size())
            return out;
        if (partial_.compare(0, format_.header.size(), format_.header) != 0) {
            mode_ = Mode::asItIs;
            return std::move(partial_);
        }
        out.append(format_.header).append(kStyle);
        partial_.erase(0, format_.header.size());
        mode_ = Mode::blocks;
    }
    size_t start = 0;
    for (size_t end = partial_.find('\n'); end != std::string::npos && mode_ == Mode::blocks;
         end = partial_.find('\n', start)) {
        takeLine(std::string_view(partial_).substr(start, end + 1 - start), out);
        start = end + 1;
    }
    // A line still without its break waits for the next call. Erased only after the loop, because
    // the lines handed out are views into partial_.
    partial_.erase(0, start);
    if (mode_ == Mode::asItIs)
        out.append(std::move(partial_));
    return out;
}

std::string PageBlocks::finish()
{
    std::string out;
    if (mode_ == Mode::header)
        return std::move(partial_);
    if (mode_ == Mode::blocks) {
        block_.append(partial_);
        giveUpBlocks(out);
        return out;
    }
    return out;
}

void PageBlocks::takeLine(std::string_view line, std::string& out)
{
    // The tags of this line are not read yet, so open_ tells of the lines before it; a cut inside
    // an open element would break its nesting.
    const bool cuts = line.substr(0, format_.blockStart.size()) == format_.blockStart && block_.size() >= kBlockBytes &&
                      open_.empty();
    if (cuts)
        endBlock(out);
    block_.append(line);
    if (line.substr(0, format_.blockStart.size()) == format_.blockStart)
        ++blockIssues_;
    readTags(line);
    if (mode_ == Mode::asItIs)
        giveUpBlocks(out);
}

// Counts what the line opens and closes, its line breaks among them.
void PageBlocks::readTags(std::string_view line)
{
    for (size_t at = line.find('<'); at != std::string_view::npos && mode_ == Mode::blocks;
         at = line.find('<', at + 1)) {
        size_t from = at + 1;
        const bool closing = from < line.size() && line[from] == '/';
        if (closing)
            ++from;
        // Comments and declarations may hold text that looks like tags, so cutting ends here.
        if (from < line.size() && (line[from] == '!' || line[from] == '?')) {
            mode_ = Mode::asItIs;
            return;
        }
        std::string name;
        for (; from < line.size() && isLetter(line[from]); ++from)
            name += lower(line[from]);
        if (name.empty() || name == "p" || among(name, kReopened))
            continue;
        // Counted before the next test, which passes over br with the other empty elements.
        if (name == "br")
            ++blockLines_;
        if (among(name, kEmpty))
            continue;
        if (among(name, kUncut) && !closing) {
            mode_ = Mode::asItIs;
            return;
        }
        // Two div starts and one end leave a count of 1, which forbids a cut; an end without a
        // start is ignored.
        if (!closing) {
            ++open_[name];
        } else if (auto it = open_.find(name); it != open_.end() && --it->second == 0) {
            open_.erase(it);
        }
    }
}

// The block before the one that ends now is given, skipped while out of view; this one is held.
void PageBlocks::endBlock(std::string& out)
{
    if (!held_.empty())
        out.append("<div class=\"pelora-block\" style=\"contain-intrinsic-size:auto " + std::to_string(heldHeight_) +
                   "px\">")
            .append(held_)
            .append("</div>");
    held_ = std::move(block_);
    block_.clear();
    heldHeight_ = guessedHeight(blockLines_, blockIssues_);
    blockLines_ = blockIssues_ = 0;
}

// The blocks held are given as one that is always laid out, and what follows as it comes.
void PageBlocks::giveUpBlocks(std::string& out)
{
    // This div gets no end tag, so the rest of the page falls inside it.
    out.append("<div>").append(held_).append(block_);
    held_.clear();
    block_.clear();
    mode_ = Mode::asItIs;
}
