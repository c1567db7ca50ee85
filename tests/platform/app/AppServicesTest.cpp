// Application services: locale to language, address and key checks, configuration
// precedence, and launching the opener without a shell.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "platform/app/AppServices.h"
#include "platform/app/WebUrl.h"
#include "platform/engine/Scene.h"

namespace fs = std::filesystem;
using namespace tt;

namespace {

using Vars = std::map<std::string, std::string>;

// An environment made of exactly these variables. The map must outlive the lookup.
EnvLookup EnvOf(const Vars& vars) {
    // The lambda keeps a reference to the map, so the returned pointer is good only while that
    // entry is unchanged. A variable set to "" yields a pointer to an empty string and an absent
    // one yields null, the same difference getenv shows.
    return [&vars](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

// Gives a test its own directory and deletes it with all its contents on leaving the scope, which
// includes the early return of a failed ASSERT.
struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp overwrites the six X characters in place, so the pattern must be a writable
        // string. The path is set only if that succeeds and otherwise stays empty.
        std::string pattern = (fs::temp_directory_path() / "tt-app-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() { fs::remove_all(path); }
};

TEST(AppServices, LanguageComesFromTheMessagesLocale) {
    // The rows fix the precedence: LC_ALL beats LC_MESSAGES, which beats LANG, and LANGUAGE then
    // overrides the result unless the locale is C. Territory, encoding and modifier are cut off,
    // so be_BY.UTF-8@latin gives "be". In ":be_BY:en" the empty first entry is skipped and be_BY
    // is taken.
    const struct {
        Vars env;
        const char* code;
    } cases[] = {
        {{{"LANG", "ru_RU.UTF-8"}}, "ru"},
        {{{"LANG", "uk_UA.UTF-8"}}, "uk"},
        {{{"LANG", "be_BY.UTF-8@latin"}}, "be"},
        {{{"LANG", "en_GB.UTF-8"}}, "en"},
        {{{"LANG", "de_DE"}}, "de"},
        {{{"LANG", "fil_PH"}}, "fil"},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "uk_UA.UTF-8"}}, "uk"},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "de_DE"}, {"LC_ALL", "ru_RU.UTF-8"}}, "ru"},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "uk:en"}}, "uk"},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", ":be_BY:en"}}, "be"},
        {{{"LC_ALL", "C"}, {"LANGUAGE", "ru"}}, "en"},  // gettext ignores LANGUAGE under C
        {{{"LANGUAGE", "ru"}}, "en"},                   // nothing set is the C locale too
        {{{"LANG", "C.UTF-8"}}, "en"},
        {{{"LANG", "POSIX"}}, "en"},
        {{{"LANG", ""}, {"LC_ALL", ""}}, "en"},
        {{}, "en"},
    };
    for (const auto& c : cases) {
        // Several rows expect the same code, so a failure prints the variables too, for example
        // "LANG=en_US.UTF-8 LANGUAGE=uk:en ".
        std::string shown;
        for (auto& [k, v] : c.env) shown += k + "=" + v + " ";
        EXPECT_EQ(LanguageFromLocale(EnvOf(c.env)), c.code) << shown;
    }
}

TEST(AppServices, OnlyHttpAndHttpsAddressesPass) {
    // Most refused rows differ from an acceptable address in one detail, so a failure points to
    // one rule. Ports 0 and 99999 are out of range while 8443 passes; "%4" lacks its second hex
    // digit while "%20" passes; raw non-ASCII bytes are refused while an xn-- host passes.
    const struct {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://example.com/app?id=1", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/Path#frag", true},
        {"https://example.com:8443/a;b&c=$(id)", true},  // harmless: no shell sees it
        {"https://[::1]/", true},
        {"", false},
        {"example.com", false},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.com", false},
        {"https://example.com/\nX", false},
        {"https://user@evil.example/", false},
        {"https://-rf/", false},
        {"https://example.com\\@evil", false},
        // Parsed, not prefix-tested: each of these starts like an address.
        {"https:example.com", false},
        {"https://example.com:99999/", false},
        {"https://example.com:0/", false},
        {"https://example.com:80x/", false},
        {"https://example.com:/", false},
        {"https://example..com/", false},
        {"https://.example.com/", false},
        {"https://a-.example.com/", false},
        {"https://exa_mple.com/", false},
        {"https://[zz]/", false},
        {"https://[::1/", false},
        {"https://[::1]x/", false},
        {"https://example.com/%zz", false},
        {"https://example.com/%4", false},
        {"https://example.com/a#b#c", false},
        {"https://example.com/a\x7f", false},
        {"https://example.com/\xd0\xb0", false},
        {"https://example.com/<script>", false},
        {"https://example.com/a%20b?q=1&r=%2F#top", true},
        {"http://xn--80ak6aa92e.com:8080", true},
        {"https://[2001:db8::1]:443/x", true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsWebUrl(c.url), c.ok) << c.url;
    // The prefix has 20 characters, so this address has 2120. Its characters are all ordinary
    // ones, which leaves the length as the reason to refuse it.
    EXPECT_FALSE(IsWebUrl("https://example.com/" + std::string(2100, 'a')));

    const auto url = ParseWebUrl("HTTPS://Shop.Example.com:8443/app?id=1#top");
    // The lines below dereference the result, so an empty one has to end the test here.
    ASSERT_TRUE(url);
    // The scheme is compared in lower case although it was given in capitals, whereas the host
    // keeps its spelling. The rest starts at the slash and carries the query and fragment with it.
    EXPECT_EQ(url->scheme, "https");
    EXPECT_EQ(url->host, "Shop.Example.com");
    EXPECT_EQ(url->port, 8443);
    EXPECT_EQ(url->rest, "/app?id=1#top");
}

TEST(AppServices, AdsKeyIs48LowerCaseHexDigits) {
    std::string good(48, 'a');
    // Ten digits replace ten letters, so the key stays 48 long and covers both the digits and a
    // letter. The variants below each break one rule: 47 characters, 49 characters, a capital, a
    // letter past f.
    good.replace(0, 10, "0123456789");
    EXPECT_TRUE(IsAdsApplicationKey(good));
    EXPECT_FALSE(IsAdsApplicationKey(good.substr(1)));
    EXPECT_FALSE(IsAdsApplicationKey(good + "0"));
    std::string upper = good;
    upper[20] = 'A';
    EXPECT_FALSE(IsAdsApplicationKey(upper));
    std::string notHex = good;
    // Index 47 is the last character, so a check that stops one short would let this key through.
    notHex[47] = 'g';
    EXPECT_FALSE(IsAdsApplicationKey(notHex));
}

TEST(AppServices, ConfigFileThenEnvironmentAndBadValuesAreDropped) {
    TempDir dir;
    fs::path file = dir.path / "config.ini";
    const std::string key(48, 'c');
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadConfig reads it. The text mixes both comment signs, a section header, spaces
    // around the equals sign, a lower-case name, quotes and a CRLF ending, all of which must load
    // without a message.
    std::ofstream(file) << "# links of the main menu\n"
                           "[links]\n"
                           "URL_MORE = https://example.com/more\n"
                           "url_rate=\"https://example.com/rate\"\n"
                           "URL_VK=https://example.com/vk\n"
                           "; the ad network\n"
                           "ADS_APPLICATION_KEY="
                        << key
                        << "\r\n"
                           "COLOUR=blue\n"
                           "URL_MORE\n";
    Vars env = {
        {"TENTOWNS_URL_RATE", "https://example.org/rate"},  // overrides the file
        {"TENTOWNS_URL_VK", "javascript:alert(1)"},         // refused: the file's value stays
        {"TENTOWNS_ADS_APPLICATION_KEY", "NOT-A-KEY"},
    };
    // Capturing starts right before the load and ends right after it, so the line count below
    // covers only what LoadConfig reports.
    testing::internal::CaptureStderr();
    AppConfig c = LoadConfig(file, EnvOf(env));
    std::string err = testing::internal::GetCapturedStderr();
    // The spaces around the equals sign are not part of the value, and the bare URL_MORE at the
    // end of the file does not clear it.
    EXPECT_EQ(c.urlMore, "https://example.com/more");
    // The override wins here, so the lower-case, quoted line in the file shows only in the message
    // count: if that name were unknown, there would be a fifth line.
    EXPECT_EQ(c.urlRate, "https://example.org/rate");
    EXPECT_EQ(c.urlVk, "https://example.com/vk");
    // The key is followed by \r\n in the file, so equality also shows that the carriage return was
    // stripped. The malformed override leaves the file's key in place.
    EXPECT_EQ(c.adsApplicationKey, key);
    // Two unknown lines and two refused overrides, one line each, each naming its source.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 4) << err;
    // Comments and section headers count as lines, starting from 1, which makes COLOUR=blue the
    // eighth.
    EXPECT_NE(err.find("config.ini line 8"), std::string::npos) << err;
    EXPECT_NE(err.find("TENTOWNS_URL_VK"), std::string::npos) << err;

    // No file at all: the environment alone; nothing set means empty, never a built-in value.
    Vars only = {{"TENTOWNS_URL_MORE", "http://example.net/"}};
    AppConfig e = LoadConfig(dir.path / "missing.ini", EnvOf(only));
    EXPECT_EQ(e.urlMore, "http://example.net/");
    EXPECT_EQ(e.urlRate, "");
    EXPECT_EQ(e.adsApplicationKey, "");
}

TEST(AppServices, ConfigPathFollowsXdg) {
    // An absolute XDG_CONFIG_HOME is used as it is, and HOME plays no part.
    Vars xdg = {{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/u"}};
    EXPECT_EQ(DefaultConfigPath(EnvOf(xdg)), fs::path("/cfg/tentowns/config.ini"));
    // The XDG rules demand an absolute path, so a relative value is treated as unset and the path
    // falls back to .config under HOME.
    Vars home = {{"XDG_CONFIG_HOME", "relative"}, {"HOME", "/home/u"}};
    EXPECT_EQ(DefaultConfigPath(EnvOf(home)), fs::path("/home/u/.config/tentowns/config.ini"));
}

TEST(AppServices, ServiceReadsLocaleConfigAndPlatformAndQuits) {
    TempDir dir;
    fs::create_directory(dir.path / "tentowns");
    std::ofstream(dir.path / "tentowns" / "config.ini") << "URL_RATE=https://example.com/rate\n";
    // The variable points at the temporary directory, so the service has to find
    // tentowns/config.ini below it by itself. The map is declared before the scene and so outlives
    // it, which keeps the lookup valid for as long as the scene lives.
    Vars env = {{"LANG", "uk_UA.UTF-8"}, {"XDG_CONFIG_HOME", dir.path.string()}};
    Scene scene;
    AppServices::Options options;  // no file given: the XDG place
    options.platform = Platform::Mobile;
    options.env = EnvOf(env);
    auto& app = scene.AddService<AppServices>(scene, options);
    EXPECT_EQ(app.systemLanguage(), "uk");
    EXPECT_TRUE(app.mobile());
    EXPECT_EQ(app.config().urlRate, "https://example.com/rate");
    // Checked before the call as well, so that the true value below can be put down to Quit.
    EXPECT_FALSE(scene.quitRequested());
    app.Quit();
    EXPECT_TRUE(scene.quitRequested());
}

// The opener gets the address as one argument, untouched: a script records its arguments.
TEST(AppServices, OpenUrlStartsTheOpenerWithAnArgumentVector) {
    TempDir dir;
    fs::path script = dir.path / "opener.sh";
    fs::path out = dir.path / "args.txt";
    // The script writes to a .tmp name and then renames it. A rename within one directory is
    // atomic, so the loop that waits for args.txt cannot see a half-written file.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string()
                          << ".tmp' && mv '" << out.string() << ".tmp' '" << out.string() << "'\n";
    // A file made by ofstream has no execute permission, and without it the opener could not be
    // started.
    chmod(script.c_str(), 0700);

    Scene scene;
    Vars env;
    AppServices::Options options;
    options.env = EnvOf(env);
    // With an empty environment and a file that does not exist, nothing from the user's own
    // configuration reaches the test.
    options.configFile = dir.path / "none.ini";
    options.opener = script.string();
    AppServices app(scene, options);

    // A shell would act on the semicolon, the ampersand, the $( ) and the quote, for instance
    // ending the command at "a". The address can arrive whole only if no shell parses it.
    const std::string url = "https://example.com:8443/a;b&c=$(id)'x";
    ASSERT_TRUE(app.OpenURL(url));
    // The script runs on its own after OpenURL returns, so the test polls for up to 500 times 10
    // ms, or 5 seconds. If the file never appears, both strings stay empty and the comparisons
    // fail instead of the test hanging.
    for (int i = 0; i < 500 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    // This is the script's $#, so it shows that the address was neither split nor joined by
    // further arguments.
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(app.OpenURL("file:///etc/passwd"));
    // An empty address is refused with a line of its own, which makes two lines in the count
    // below.
    EXPECT_FALSE(app.OpenURL(""));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_NE(err.find("APP: refusing to open \"file:///etc/passwd\""), std::string::npos) << err;

    AppServices::Options missing = options;
    // Only the opener differs, and the address used with it is valid, so a false result comes from
    // the launch itself. The failure has to reach the caller and not get lost in a child process.
    missing.opener = "tentowns-no-such-opener";
    AppServices broken(scene, missing);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(broken.OpenURL("https://example.com/"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("APP: cannot start"), std::string::npos);
}

}  // namespace
