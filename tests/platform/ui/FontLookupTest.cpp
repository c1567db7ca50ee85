// The UI's font comes from fontconfig, and a language asked for must be covered: the best
// match for a family that is missing may be a font without Cyrillic letters.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ui/UiSystem.h"

namespace tt {
namespace {

namespace fs = std::filesystem;

// Points fontconfig at a configuration that knows only the fonts of one folder.
class OnlyFontsOf {
  public:
    explicit OnlyFontsOf(const fs::path& fonts) {
        std::string pattern = (fs::temp_directory_path() / "tt-fc-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        std::ofstream(dir_ / "fonts.conf")
            << "<?xml version=\"1.0\"?><fontconfig><dir>" << fonts.string() << "</dir><cachedir>"
            << (dir_ / "cache").string() << "</cachedir></fontconfig>\n";
        if (const char* old = getenv("FONTCONFIG_FILE")) old_ = old;
        setenv("FONTCONFIG_FILE", (dir_ / "fonts.conf").c_str(), 1);
    }
    ~OnlyFontsOf() {
        if (old_.empty())
            unsetenv("FONTCONFIG_FILE");
        else
            setenv("FONTCONFIG_FILE", old_.c_str(), 1);
        fs::remove_all(dir_);
    }
    const fs::path& dir() const { return dir_; }

  private:
    fs::path dir_;
    std::string old_;
};

TEST(FontLookup, InstalledDejaVuCoversRussian) {
    const std::string file = UiSystem::FindFontFile("DejaVu Sans", "ru");
    ASSERT_FALSE(file.empty()) << "fonts-dejavu-core is one of the game's packages";
    EXPECT_NE(fs::path(file).filename().string().find("DejaVu"), std::string::npos) << file;
}

TEST(FontLookup, NoFontThatCoversTheLanguageFindsNothing) {
    fs::path empty = fs::temp_directory_path() / "tt-fc-no-fonts";
    fs::create_directories(empty);
    {
        OnlyFontsOf none(empty);
        EXPECT_EQ(UiSystem::FindFontFile("DejaVu Sans", "ru"), "");
    }
    // A font without Cyrillic letters (a symbol font) is a match for the family, not for the
    // language.
    const fs::path symbols = "/usr/share/fonts/opentype/urw-base35/D050000L.otf";
    if (fs::exists(symbols)) {
        fs::copy_file(symbols, empty / symbols.filename(), fs::copy_options::overwrite_existing);
        OnlyFontsOf latinOnly(empty);
        EXPECT_NE(UiSystem::FindFontFile("DejaVu Sans"), "");
        EXPECT_EQ(UiSystem::FindFontFile("DejaVu Sans", "ru"), "");
    }
    fs::remove_all(empty);
}

}  // namespace
}  // namespace tt
