/*
 * Checks how colour tags split a string into runs of text, each with its own colour, and how a
 * text widget keeps those runs current. The parser is driven by a table of well-formed, nested and
 * malformed markup, starting from a base colour. The widget test then changes text, colour and the
 * rich text flag on one object, reading the runs after each change.
 */
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace tt {
namespace {

const Vec4 BASE{0.5f, 0.5f, 0.5f, 1.0f};
const Vec4 WHITE{1, 1, 1, 1};
const Vec4 BLACK{0, 0, 0, 1};
const Vec4 RED{1, 0, 0, 1};

struct Case {
    const char* name;
    const char* text;
    std::vector<TextRun> runs;
};

// Malformed or unknown tags must come through as literal text in the base colour, so nothing the
// user typed disappears. Neighbouring runs of equal colour join, and empty ones are dropped.
const Case CASES[] = {
    {"plain", "Port", {{"Port", BASE}}},
    {"one tag", "a<color=#FFFFFF>b</color>c", {{"a", BASE}, {"b", WHITE}, {"c", BASE}}},
    {"nested",
     "<color=#FFFFFF>w<color=#000000>k</color>w</color>g",
     {{"w", WHITE}, {"k", BLACK}, {"w", WHITE}, {"g", BASE}}},
    {"unclosed colours to the end",
     "x<color=#ff0000>red\nstill",
     {{"x", BASE}, {"red\nstill", RED}}},
    {"alpha digits", "<color=#FF000080>h</color>", {{"h", {1, 0, 0, 128 / 255.0f}}}},
    {"literal less-than", "a < b <= c", {{"a < b <= c", BASE}}},
    {"unknown tag is text", "<b>bold</b>", {{"<b>bold</b>", BASE}}},
    {"bad colour is text", "<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", BASE}}},
    {"short colour is text", "<color=#FFF>x", {{"<color=#FFF>x", BASE}}},
    {"tag without end is text", "<color=#FFFFFF", {{"<color=#FFFFFF", BASE}}},
    {"stray closing tag is text", "a</color>b", {{"a</color>b", BASE}}},
    {"same colour merges", "<color=#FFFFFF>a</color><color=#FFFFFF>b</color>", {{"ab", WHITE}}},
    {"empty tags leave nothing", "<color=#FFFFFF></color>", {}},
    {"cyrillic kept whole", "<color=#000000>Порт</color>", {{"Порт", BLACK}}},
};

TEST(RichText, ParsesColourTags) {
    for (const Case& c : CASES) {
        const auto runs = ParseRichText(c.text, BASE);
        // Fatal, because the loop below indexes both lists by the same i.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.name;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.name << " run " << i;
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(runs[i].color[k], c.runs[i].color[k], 1e-6f) << c.name << " run " << i;
        }
    }
    // Stripping removes only valid tags, so the lone less-than sign stays.
    EXPECT_EQ(StripRichText("a<color=#FFFFFF>b<color=#000000>c</color></color> < d"), "abc < d");
}

TEST(RichText, TextWidgetReparsesOnChangeAndShowsTagsWhenRichTextIsOff) {
    Text t;
    t.color = BASE;
    t.SetText("<color=#FF0000>R</color>N");
    ASSERT_EQ(t.runs().size(), 2u);
    t.SetText("1");
    ASSERT_EQ(t.runs().size(), 1u);
    EXPECT_EQ(t.runs()[0].text, "1");
    // The colour is a plain field with no setter call, yet the next read of the runs must already
    // use it.
    t.color = WHITE;
    EXPECT_EQ(t.runs()[0].color, WHITE);
    t.SetText("<color=#FF0000>R</color>");
    t.richText = false;
    ASSERT_EQ(t.runs().size(), 1u);
    EXPECT_EQ(t.runs()[0].text, "<color=#FF0000>R</color>");
}

}  // namespace
}  // namespace tt
