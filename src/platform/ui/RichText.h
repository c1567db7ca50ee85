// RichText: the colour tags of texts, <color=#RRGGBB> or <color=#RRGGBBAA> ... </color>.
//
// Tags nest; an unclosed tag colours to the end of the text; a closing tag with nothing open,
// and anything else that starts with '<' but is not a well-formed colour tag, is plain text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace tt {

struct TextRun {
    std::string text;  // UTF-8, may contain line breaks
    Vec4 color;
    bool operator==(const TextRun&) const = default;
};

// Splits text into runs of one colour each; base is the colour outside any tag. Adjacent runs
// of the same colour are merged and empty runs dropped.
std::vector<TextRun> ParseRichText(std::string_view text, Vec4 base);
// The text without its tags.
std::string StripRichText(std::string_view text);

}  // namespace tt
