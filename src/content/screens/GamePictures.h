// GamePictures: the vector pictures of the driving screen: the display's icons, the pedals and
// buttons, the mirror frame and the side views of the six player cars for the progress marker.
#pragma once

#include <memory>

#include "platform/ui/Sprite.h"

namespace tt::GamePictures {

std::shared_ptr<Sprite> Light(bool on);   // head-lamp telltale, lit or dark
std::shared_ptr<Sprite> Mirror(bool on);  // rear-view mirror, shown or folded away
std::shared_ptr<Sprite> Pause();
std::shared_ptr<Sprite> Throttle();
std::shared_ptr<Sprite> Brake();
std::shared_ptr<Sprite> SteerLeft();
std::shared_ptr<Sprite> SteerRight();
std::shared_ptr<Sprite> GearUp();
std::shared_ptr<Sprite> GearDown();
std::shared_ptr<Sprite> FinishFlag();
std::shared_ptr<Sprite> WrongWay();  // a U-turn arrow on a red disc
// A frame of the given border around an opening of innerWidth x innerHeight units; the opening
// stays clear, so what is drawn beneath shows through.
std::shared_ptr<Sprite> MirrorFrame(float innerWidth, float innerHeight, float border);
// The side view of a player car (Constants::Auto kind 0..5), facing right; nullptr otherwise.
std::shared_ptr<Sprite> Car(int kind);

}  // namespace tt::GamePictures
