// TitlePictures: the game's title drawn in code, one picture per language (a road sign with
// the name and the route's ten stops), and the social page's button, written with the same
// stroke letters.
#pragma once

#include <memory>

namespace tt {

class Sprite;

namespace TitlePictures {

std::shared_ptr<Sprite> Title(int language);  // Constants::Language; English for any other
std::shared_ptr<Sprite> SocialButton();       // "VK" on a round plate

}  // namespace TitlePictures
}  // namespace tt
