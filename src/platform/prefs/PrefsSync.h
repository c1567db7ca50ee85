// PrefsSync: what follows a committed transaction of the store beyond its file. Nothing on the
// desktop, where the commit is on the disk; the browser copies the file to IndexedDB at once,
// so that a tab closed right after a finish keeps it.
#pragma once

namespace tt {

void PrefsCommitted();

}  // namespace tt
