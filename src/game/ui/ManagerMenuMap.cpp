// ManagerMenu: the route map, the car choice and the achievement list.
#include "game/ui/ManagerMenu.h"

namespace tt {

// filled by the route map
void ManagerMenu::SetAuto() {}

// filled by the route map
void ManagerMenu::SetMap() {}

// filled by the route map
void ManagerMenu::SetAchievements() {}

// filled by the route map
void ManagerMenu::OnClickAchievementsClose() {}

// filled by the route map
void ManagerMenu::OnClickTimeClose() {}

}  // namespace tt
