// Noise: a value noise that tiles, made on the CPU once (the sky's clouds).
#pragma once

#include <cstdint>
#include <vector>

namespace tt {

// size x size bytes, rows from the top, 0..255 around a middle of 128: four octaves of
// smoothly interpolated lattice values whose lattices divide size, so the picture repeats
// without a seam. size is a power of two of at least 16.
std::vector<std::uint8_t> TilingNoise(int size, std::uint32_t seed);

}  // namespace tt
