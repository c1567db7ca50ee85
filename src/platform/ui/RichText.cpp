/*
 * Splits tagged text into coloured runs in one pass, with a stack of the open colours whose top
 * applies to the text being gathered. A tag that does not parse falls through and is copied
 * character by character.
 */
#include "platform/ui/RichText.h"

#include <optional>

namespace tt {

namespace {

constexpr std::string_view OPEN = "<color=";
constexpr std::string_view CLOSE = "</color>";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA", as the whole of s.
std::optional<Vec4> ParseHexColor(std::string_view s) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    float c[4] = {0, 0, 0, 1};
    // Seven characters give three passes and leave alpha at 1; nine give a fourth that sets it.
    // "#FF8000" becomes 1, 128/255, 0, 1.
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        const int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        c[i] = (hi * 16 + lo) / 255.0f;
    }
    return Vec4(c[0], c[1], c[2], c[3]);
}

// The colour of an opening tag at the start of s and the tag's length.
std::optional<std::pair<Vec4, std::size_t>> OpeningTag(std::string_view s) {
    if (s.substr(0, OPEN.size()) != OPEN) return std::nullopt;
    const std::size_t end = s.find('>', OPEN.size());
    if (end == std::string_view::npos) return std::nullopt;
    auto color = ParseHexColor(s.substr(OPEN.size(), end - OPEN.size()));
    if (!color) return std::nullopt;
    // The index of '>' plus one is the whole tag's length: 15 for "<color=#FF0000>".
    return std::pair{*color, end + 1};
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Vec4 base) {
    std::vector<TextRun> runs;
    std::vector<Vec4> stack;
    std::string current;
    auto colorNow = [&] { return stack.empty() ? base : stack.back(); };
    auto flush = [&] {
        if (current.empty()) return;
        if (!runs.empty() && runs.back().color == colorNow())
            runs.back().text += current;
        else
            runs.push_back({current, colorNow()});
        current.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::string_view rest = text.substr(i);
            if (auto tag = OpeningTag(rest)) {
                // Flushed before the stack changes, here and at a closing tag, because flush takes
                // the colour from the stack's top and the gathered text belongs to the old one.
                flush();
                stack.push_back(tag->first);
                i += tag->second;
                continue;
            }
            // With nothing open the closing tag is kept as text, which also keeps pop_back off an
            // empty stack.
            if (!stack.empty() && rest.substr(0, CLOSE.size()) == CLOSE) {
                flush();
                stack.pop_back();
                i += CLOSE.size();
                continue;
            }
        }
        current += text[i++];
    }
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    // The base colour does not matter here: it affects only how runs are merged, not their joined
    // text.
    for (auto& r : ParseRichText(text, Vec4(0.0f))) out += r.text;
    return out;
}

}  // namespace tt
