// Texts: the game's localised text pairs, English at index 0 and Russian at index 1
// (Constants::Language), indexed by the stored language.
#pragma once

#include <array>
#include <string_view>

namespace tt::Texts {

using Pair = std::array<std::string_view, 2>;

inline constexpr Pair TEXT_KM = {" km", " км"};  // distance unit of the driving screen

// The gear indicator, one language for both, by the drivetrain's gear index: reverse, neutral,
// then the forward gears.
inline constexpr std::array<std::string_view, 9> TEXT_GEAR = {"R", "N", "1", "2", "3",
                                                              "4", "5", "6", "7"};

}  // namespace tt::Texts
