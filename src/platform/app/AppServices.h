// AppServices: what the game asks of the operating system: quit, open a web page, the system
// language, the platform it runs as, and configuration values that never live in the code.
//
// Configuration comes from $XDG_CONFIG_HOME/tentowns/config.ini (fallback ~/.config), lines of
// KEY=value with # or ; comments, and from the environment (TENTOWNS_KEY), which wins. Keys:
// URL_MORE, URL_RATE, URL_VK (http or https addresses) and ADS_APPLICATION_KEY (48 lower-case
// hex digits). A value that fails its check is dropped with one `APP:` line on stderr.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Service.h"

namespace tt {

class Scene;

enum class Platform { Desktop, Mobile };

// Reads one environment variable; nullptr when unset. Tests pass their own.
using EnvLookup = std::function<const char*(const char*)>;

struct AppConfig {
    std::string urlMore;
    std::string urlRate;
    std::string urlVk;
    std::string adsApplicationKey;
};

// An absolute http or https address (ParseWebUrl, WebUrl.h).
bool IsWebUrl(std::string_view url);
// Exactly 48 characters of 0-9 and a-f.
bool IsAdsApplicationKey(std::string_view key);
// The two-letter (or three-letter) language code of the messages locale: LANGUAGE's first
// entry, else LC_ALL, LC_MESSAGES, LANG; "en" for the C locale or when nothing is set.
std::string LanguageFromLocale(const EnvLookup& env);
std::filesystem::path DefaultConfigPath(const EnvLookup& env);
// Reads the file (a missing file is no error), then lets the environment override it.
AppConfig LoadConfig(const std::filesystem::path& file, const EnvLookup& env);

class AppServices : public Service {
  public:
    struct Options {
        Platform platform = Platform::Desktop;
        std::filesystem::path configFile;  // empty: DefaultConfigPath
        EnvLookup env;                     // empty: the process environment
        std::string opener = "xdg-open";   // program handed the address; empty: never launch
        // Hands a checked address to the system in place of the opener (tests record them).
        std::function<bool(const std::string&)> launch;
    };
    // Reads the locale and the configuration once.
    AppServices(Scene& scene, Options options);
    explicit AppServices(Scene& scene) : AppServices(scene, Options{}) {}

    // Ends the run after the current frame.
    void Quit();
    // Hands an http(s) address to the opener, without a shell; anything else is refused with
    // an `APP:` line. Returns whether the opener was started.
    bool OpenURL(std::string_view url);

    const std::string& systemLanguage() const { return language_; }
    Platform platform() const { return options_.platform; }
    bool mobile() const { return options_.platform == Platform::Mobile; }
    const AppConfig& config() const { return config_; }

  private:
    Scene& scene_;
    Options options_;
    std::string language_;
    AppConfig config_;
};

}  // namespace tt
