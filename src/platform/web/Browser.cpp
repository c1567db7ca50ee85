/*
 * Runs each request as JavaScript on the browser's main thread; opening a tab and the storage
 * question wait for it, the save copy need not.
 */
#include "platform/web/Browser.h"

#include <emscripten.h>

#include <string>

namespace tt::web {

void OpenInNewTab(std::string_view url) {
    const std::string address(url);
    MAIN_THREAD_EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, address.c_str());
}

void SyncSaves() {
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module.ttSyncSaves) Module.ttSyncSaves();
    });
}

bool SavesPersist() {
    return MAIN_THREAD_EM_ASM_INT({ return Module.ttSavesPersist ? 1 : 0; }) != 0;
}

}  // namespace tt::web
