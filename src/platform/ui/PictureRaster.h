// PictureRaster: a Picture drawn into RGBA pixels on the CPU, anti-aliased, without GL or a
// display: for pictures written to files at build time (the application icon).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/Picture.h"

namespace tt {

// The picture stretched over width x height pixels, rows from the top, straight (not
// premultiplied) alpha; what the picture leaves empty is transparent.
std::vector<std::uint8_t> RasterizePicture(const Picture& picture, int width, int height);

}  // namespace tt
