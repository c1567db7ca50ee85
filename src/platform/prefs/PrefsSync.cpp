/*
 * Calls web::SyncSaves in browser builds and compiles to nothing elsewhere.
 */
#include "platform/prefs/PrefsSync.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/Browser.h"
#endif

namespace tt {

void PrefsCommitted() {
#ifdef __EMSCRIPTEN__
    web::SyncSaves();
#endif
}

}  // namespace tt
