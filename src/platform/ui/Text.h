// Text: a label of one font (DejaVu Sans, Latin and Cyrillic) with a size in reference units,
// an alignment inside its rectangle, a colour, line breaks ("\n") and optional colour tags.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/RichText.h"
#include "platform/ui/UiElement.h"

namespace tt {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }  // labels let pointers through to their button
    explicit Text(std::string s) : Text() { SetText(std::move(s)); }

    float fontSize = 14.0f;  // reference units
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;  // multiple of the font's line height
    bool richText = true;      // colour tags are parsed rather than shown
    bool wrap = true;          // long lines break at blanks to fit the rectangle's width

    const std::string& text() const { return text_; }
    void SetText(std::string s);
    // Runs of the current text in its current colour (colour tags applied when richText).
    const std::vector<TextRun>& runs() const;

    void Draw(UiPainter& painter, const UiRect& rect) override;

  private:
    std::string text_;
    mutable std::vector<TextRun> runs_;
    mutable Vec4 runs_color_{-1.0f};
    mutable bool runs_rich_ = true;
    mutable bool runs_dirty_ = true;
};

}  // namespace tt
