// Link shim: ManagerPrefs calls three ManagerMenu operations whose definitions live with the
// menu's own code. Until that code is linked into this test binary, these weak definitions
// let it link; the real ones replace them as soon as they are present. The tests here never
// give ManagerPrefs a menu, so reaching one of these means the real menu is missing.
#include <cstdio>
#include <cstdlib>

#include "game/ui/ManagerMenu.h"

namespace tt {

namespace {
[[noreturn]] void Missing(const char* what) {
    std::fprintf(stderr, "ManagerMenu::%s is not linked into this binary\n", what);
    std::abort();
}
}  // namespace

__attribute__((weak)) void ManagerMenu::InitMenu() {
    Missing("InitMenu");
}
__attribute__((weak)) void ManagerMenu::AddAchievement(int) {
    Missing("AddAchievement");
}
__attribute__((weak)) void ManagerMenu::SetStateAchievement(int, bool) {
    Missing("SetStateAchievement");
}

}  // namespace tt
