/*
 * Settles the language and the configuration once, at construction, and afterwards serves requests
 * to quit or to open a web address. Environment variables are read through an EnvLookup, which a
 * caller can replace. Configuration comes from the file first and the environment second, and both
 * go through Assign, so a value meets the same check whichever way it arrives. OpenURL checks its
 * address again before handing it to a launch function, the browser page or an external program.
 */
#include "platform/app/AppServices.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/app/WebUrl.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/Browser.h"
#endif

// POSIX leaves this declaration to the program; it passes the game's environment on to the opener.
extern char** environ;

namespace tt {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t ADS_KEY_LENGTH = 48;
constexpr std::size_t MAX_CONFIG_BYTES = 64 * 1024;
constexpr const char* ENV_PREFIX = "TENTOWNS_";

// One row makes a setting known to both the file and the environment. Assign words its complaint
// by comparing valid with IsWebUrl, so a row with any other check is described as a hex key.
struct ConfigKey {
    const char* name;
    std::string AppConfig::*field;
    bool (*valid)(std::string_view);
};
const ConfigKey CONFIG_KEYS[] = {
    {"URL_MORE", &AppConfig::urlMore, IsWebUrl},
    {"URL_RATE", &AppConfig::urlRate, IsWebUrl},
    {"URL_VK", &AppConfig::urlVk, IsWebUrl},
    {"ADS_APPLICATION_KEY", &AppConfig::adsApplicationKey, IsAdsApplicationKey},
};

EnvLookup ProcessEnv() {
    return [](const char* name) { return static_cast<const char*>(std::getenv(name)); };
}

// An unset variable and an empty one look the same here. The view borrows the variable's storage
// and must not outlive it.
std::string_view Get(const EnvLookup& env, const char* name) {
    const char* v = env(name);
    return v ? v : "";
}

// The casts matter: isspace is undefined for negative values, which bytes of non-ASCII text can be
// where char is signed.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool IsCLocale(std::string_view locale) {
    return locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

// Names in the file match in any case, so url_more finds URL_MORE; null means the name is unknown.
const ConfigKey* FindKey(std::string_view name) {
    for (const ConfigKey& k : CONFIG_KEYS)
        if (EqualNoCase(name, k.name)) return &k;
    return nullptr;
}

// The text of the configuration file, when it is a regular file of a sane size; a missing
// file is nothing to report. Opened without blocking and checked on the open descriptor, so
// that a FIFO or a device put in its place cannot hang start-up.
std::optional<std::string> ReadConfigFile(const fs::path& file) {
    if (file.empty()) return std::nullopt;
    // O_CLOEXEC keeps the descriptor out of programs started later, and O_NOCTTY stops a terminal
    // at this path from becoming the controlling one.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // ENOTDIR means that a parent in the path is no directory, which also counts as a missing
        // file.
        if (errno != ENOENT && errno != ENOTDIR)
            Log("APP", "cannot read {}: {}", file.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    std::optional<std::string> text;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Log("APP", "{} is not a regular file; ignored", file.c_str());
    } else if (st.st_size > static_cast<off_t>(MAX_CONFIG_BYTES)) {
        Log("APP", "{} is larger than {} KiB; ignored", file.c_str(), MAX_CONFIG_BYTES / 1024);
    } else {
        text.emplace();
        char buffer[4096];
        ssize_t n;
        // The size is limited again because a file can grow after fstat. Exactly 64 KiB is still
        // accepted: the loop goes round once more and meets the end of the file. One byte more
        // ends the loop, and the text is dropped below.
        while (text->size() <= MAX_CONFIG_BYTES && (n = ::read(fd, buffer, sizeof buffer)) != 0) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                Log("APP", "cannot read {}: {}", file.c_str(), std::strerror(errno));
                // Drops what was read so far, so half a file is never applied.
                text.reset();
                break;
            }
            text->append(buffer, static_cast<std::size_t>(n));
        }
        if (text && text->size() > MAX_CONFIG_BYTES) text.reset();  // grew while read
    }
    ::close(fd);
    return text;
}

// The value is checked where it is read, so a bad override leaves a good setting in place.
void Assign(AppConfig& config, const ConfigKey& key, std::string_view value,
            const std::string& where) {
    // An empty value skips the check and clears the setting, so an empty environment variable can
    // switch off what the file set. The message names the setting but leaves out the rejected
    // value, which keeps keys out of the log.
    if (!value.empty() && !key.valid(value)) {
        Log("APP", "{}: {} is not a valid {}; ignored", where, key.name,
            key.valid == IsWebUrl ? "http(s) address" : "48-digit lower-case hex key");
        return;
    }
    config.*key.field = std::string(value);
}

}  // namespace

bool IsWebUrl(std::string_view url) {
    return ParseWebUrl(url).has_value();
}

bool IsAdsApplicationKey(std::string_view key) {
    if (key.size() != ADS_KEY_LENGTH) return false;
    for (char ch : key)
        if (!(ch >= '0' && ch <= '9') && !(ch >= 'a' && ch <= 'f')) return false;
    return true;
}

// The first non-empty variable of LC_ALL, LC_MESSAGES and LANG gives the locale. With
// LANG=de_DE.UTF-8 and LANGUAGE=":ru:en" the empty entry is passed over and the result is "ru";
// later entries are not tried.
std::string LanguageFromLocale(const EnvLookup& env) {
    std::string_view locale = Get(env, "LC_ALL");
    if (locale.empty()) locale = Get(env, "LC_MESSAGES");
    if (locale.empty()) locale = Get(env, "LANG");
    std::string_view chosen;
    // As gettext does: LANGUAGE is a list of preferences, honoured unless the locale is C.
    if (!IsCLocale(locale)) {
        std::string_view list = Get(env, "LANGUAGE");
        while (!list.empty() && chosen.empty()) {
            std::size_t colon = list.find(':');
            chosen = list.substr(0, colon);
            list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
        }
    }
    if (chosen.empty()) chosen = locale;
    if (IsCLocale(chosen)) return "en";
    std::string code;
    // Takes the letters before the first other character, so pt_BR.UTF-8 gives "pt". A result that
    // is not two or three letters long falls back to English.
    for (char ch : chosen) {
        if (!std::isalpha(static_cast<unsigned char>(ch))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return (code.size() == 2 || code.size() == 3) ? code : "en";
}

fs::path DefaultConfigPath(const EnvLookup& env) {
    std::string_view xdg = Get(env, "XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the XDG convention asks. Without HOME as well the
    // path is empty, which ReadConfigFile treats as no file.
    if (xdg.starts_with('/')) return fs::path(xdg) / "tentowns" / "config.ini";
    std::string_view home = Get(env, "HOME");
    if (home.empty()) return {};
    return fs::path(home) / ".config" / "tentowns" / "config.ini";
}

AppConfig LoadConfig(const fs::path& file, const EnvLookup& env) {
    AppConfig config;
    if (auto contents = ReadConfigFile(file)) {
        std::istringstream in(*contents);
        std::string line;
        // Skipped lines are counted too, so the numbers in messages match the file. When a key is
        // repeated, the last valid value wins.
        for (int number = 1; std::getline(in, line); ++number) {
            std::string_view text = Trim(line);
            if (text.empty() || text.front() == '#' || text.front() == ';' || text.front() == '[')
                continue;
            std::string where = file.filename().string() + " line " + std::to_string(number);
            // Splits at the first equals sign only, so an address may contain more of them in its
            // query.
            std::size_t eq = text.find('=');
            const ConfigKey* key =
                eq == std::string_view::npos ? nullptr : FindKey(Trim(text.substr(0, eq)));
            if (!key) {
                Log("APP", "{}: not a known KEY=value line; ignored", where);
                continue;
            }
            std::string_view value = Trim(text.substr(eq + 1));
            // The length check stops a single quote character from being taken as both the opening
            // and the closing one.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            Assign(config, *key, value, where);
        }
    }
    for (const ConfigKey& key : CONFIG_KEYS) {
        std::string name = std::string(ENV_PREFIX) + key.name;
        // An unset variable keeps the file's value; one that is set, even to nothing, goes to
        // Assign and can replace it.
        if (const char* value = env(name.c_str())) Assign(config, key, Trim(value), name);
    }
    return config;
}

AppServices::AppServices(Scene& scene, Options options)
    : scene_(scene), options_(std::move(options)) {
    // Must come first, since the language, the default path and the configuration all read through
    // env.
    if (!options_.env) options_.env = ProcessEnv();
    language_ = LanguageFromLocale(options_.env);
    fs::path file =
        options_.configFile.empty() ? DefaultConfigPath(options_.env) : options_.configFile;
    config_ = LoadConfig(file, options_.env);
}

void AppServices::Quit() {
    scene_.RequestQuit();
}

bool AppServices::OpenURL(std::string_view url) {
    if (!IsWebUrl(url)) {
        Log("APP", "refusing to open \"{}\": only http and https addresses", url.substr(0, 200));
        return false;
    }
    if (options_.launch) return options_.launch(std::string(url));
    // With no opener named nothing is opened, and this holds for the browser build too.
    if (options_.opener.empty()) return false;
#ifdef __EMSCRIPTEN__
    // The page opens it in a new tab; a blocked pop-up is the browser's to tell.
    web::OpenInNewTab(url);
    return true;
#else
    std::string program = options_.opener;
    std::string address(url);
    // The address is passed as one argument with no shell between, so characters such as & or ; in
    // it are not interpreted. The strings are copied because argv needs writable, null-terminated
    // text.
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // Looks the program up on PATH and returns the error number itself instead of setting errno.
    // Success means only that the opener started, not that a page appeared.
    int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (err != 0) {
        Log("APP", "cannot start {}: {}", program, std::strerror(err));
        return false;
    }
    // The opener may outlive a frame or two; reap it off the main thread.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
#endif
}

}  // namespace tt
