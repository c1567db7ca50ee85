// WebPaths: where the browser build keeps its files in the page's file system. The fonts come
// with the page's preloaded data; the saves folder is backed by the browser's IndexedDB.
#pragma once

namespace tt::web {

inline constexpr const char* FONT_FILE = "/fonts/DejaVuSans.ttf";
inline constexpr const char* SAVES_DIR = "/saves";

}  // namespace tt::web
