// Texts: the game's localised text pairs, English at index 0 and Russian at index 1
// (Constants::Language), indexed by the stored language.
#pragma once

#include <array>
#include <string_view>

namespace tt::Texts {

using Pair = std::array<std::string_view, 2>;

inline constexpr Pair TEXT_KM = {" km", " км"};  // distance unit of the driving screen

}  // namespace tt::Texts
