// Browser: what the browser build asks of its page (web/shell.html): links in a new tab, the
// saves folder copied into the browser's IndexedDB. Only the browser build has these.
#pragma once

#include <string_view>

namespace tt::web {

// Opens an address in a new tab of the browser.
void OpenInNewTab(std::string_view url);

// Copies the saves folder to IndexedDB after a commit; the page reports a failure.
void SyncSaves();

// Whether the page found a usable IndexedDB for the saves folder when it started.
bool SavesPersist();

}  // namespace tt::web
