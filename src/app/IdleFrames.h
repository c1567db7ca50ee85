// IdleFrames: a windowed screen that stands still is not drawn again. A menu or the pause
// menu over a frozen level changes only when something happens: an input or window event, a
// handler or a timer that changes what the UI draws. Until then the last picture stays on the
// screen and the loop runs frames at its idle rate, waking at once for an event.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/render/Window.h"

struct ImDrawData;

namespace tt {

class IdleFrames {
  public:
    struct Sources {
        std::function<bool()> worldMoves;  // the world's picture may change by itself
        std::function<bool()> hidden;      // nobody sees the window (minimised, hidden)
        std::function<Size()> size;        // the drawable size
        // The UI's draw lists for this frame at that size (what the frame would draw).
        std::function<const ImDrawData*(Size)> buildUi;
    };
    explicit IdleFrames(Sources sources) : sources_(std::move(sources)) {}

    void NoteEvent() { event_ = true; }  // an input or window event: the frame is drawn
    // Asked before each frame is drawn: whether its picture may differ from the one on screen.
    bool NeedsDrawing();

  private:
    Sources sources_;
    bool event_ = false;
    bool known_ = false;  // the screen shows the picture of fingerprint_
    std::uint64_t fingerprint_ = 0;
};

// A hash of everything the draw lists would put on the screen: vertices, indices, clip
// rectangles, textures and the display size.
std::uint64_t DrawFingerprint(const ImDrawData& data);

// The windowed loop's sleep: returns at once when an event comes in, else after `seconds`.
void SleepUntilEvent(double seconds);

}  // namespace tt
