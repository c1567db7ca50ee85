/*
 * Decides whether a frame needs drawing by hashing the UI's draw lists and comparing the result
 * with the hash kept from the last check. A hidden window skips drawing and a moving world forces
 * it; both drop the kept hash, so the next still frame is drawn once. The wait between frames ends
 * early for an event.
 */
#include "app/IdleFrames.h"

#include <SDL.h>
#include <imgui.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

namespace tt {

namespace {

// A fast 64-bit hash, eight bytes a step.
struct Hash {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    void Add(std::uint64_t v) {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xFF51AFD7ED558CCDull;
    }
    void Add(const void* data, std::size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; bytes >= 8; p += 8, bytes -= 8) {
            std::uint64_t v;
            std::memcpy(&v, p, 8);
            Add(v);
        }
        // A 20-byte buffer takes two steps and leaves 4 bytes, padded with zeros; mixing in that
        // count tells one trailing zero byte from two.
        std::uint64_t rest = 0;
        std::memcpy(&rest, p, bytes);
        Add(rest ^ bytes);
    }
};

}  // namespace

std::uint64_t DrawFingerprint(const ImDrawData& data) {
    Hash hash;
    hash.Add(&data.DisplaySize, sizeof data.DisplaySize);
    for (int i = 0; i < data.CmdListsCount; ++i) {
        const ImDrawList& list = *data.CmdLists[i];
        hash.Add(list.VtxBuffer.Data, std::size_t(list.VtxBuffer.Size) * sizeof(ImDrawVert));
        hash.Add(list.IdxBuffer.Data, std::size_t(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            hash.Add(&cmd.ClipRect, sizeof cmd.ClipRect);
            hash.Add(std::uint64_t(reinterpret_cast<std::uintptr_t>(cmd.TextureId)));
            hash.Add(std::uint64_t(cmd.ElemCount) << 32 | cmd.IdxOffset);
            hash.Add(cmd.VtxOffset);
        }
    }
    return hash.h;
}

bool IdleFrames::NeedsDrawing() {
    // Taken before the early returns, so an event counts for one check only, even while hidden.
    const bool event = std::exchange(event_, false);
    if (sources_.hidden && sources_.hidden()) {
        known_ = false;  // shown again, the window may have lost its picture
        return false;
    }
    if (sources_.worldMoves && sources_.worldMoves()) {
        known_ = false;
        return true;
    }
    // Whoever sets buildUi must set size too, as it is called unchecked.
    const ImDrawData* ui = sources_.buildUi ? sources_.buildUi(sources_.size()) : nullptr;
    if (!ui) return true;
    const std::uint64_t now = DrawFingerprint(*ui);
    const bool changed = !known_ || now != fingerprint_;
    fingerprint_ = now;
    known_ = true;
    return changed || event;
}

void SleepUntilEvent(double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    // The event stays queued for the frame's input to read.
    if (SDL_WaitEventTimeout(nullptr, int(seconds * 1000.0)) == 1) return;
    // For 0.0205 seconds SDL waits 20 ms, and this sleeps the remaining half; an event does not
    // cut it short.
    std::this_thread::sleep_until(end);  // the part of a millisecond SDL does not count
}

}  // namespace tt
