/*
 * Reads an application key and three links from the scene's AppServices at each call: every
 * accessor names its AppConfig member to Field, which gives an empty view when the scene has no
 * such service.
 */
#include "game/data/Constants.h"

#include "platform/app/AppServices.h"
#include "platform/engine/Scene.h"

namespace tt {

namespace {

// Configured values live in AppServices; a scene without it has none.
const AppConfig* Config(const Scene& scene) {
    const AppServices* app = scene.GetService<AppServices>();
    return app ? &app->config() : nullptr;
}

// The view points into the service's own string and copies nothing, so it must not outlive that
// config.
std::string_view Field(const Scene& scene, std::string AppConfig::*field) {
    const AppConfig* config = Config(scene);
    return config ? std::string_view(config->*field) : std::string_view{};
}

}  // namespace

std::string_view Constants::Ads::APPLICATION_KEY(const Scene& scene) {
    return Field(scene, &AppConfig::adsApplicationKey);
}
std::string_view Constants::Links::URL_MORE(const Scene& scene) {
    return Field(scene, &AppConfig::urlMore);
}
std::string_view Constants::Links::URL_RATE(const Scene& scene) {
    return Field(scene, &AppConfig::urlRate);
}
std::string_view Constants::Links::URL_VK(const Scene& scene) {
    return Field(scene, &AppConfig::urlVk);
}

}  // namespace tt
