// The main menu's notice that progress cannot be saved: shown, in the stored language, while
// the store does not write, and not otherwise.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "content/Scene.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Text.h"

namespace fs = std::filesystem;
using namespace tt;

namespace {

class SaveNoticeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tt-notice-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "prefs.sqlite3";
    }
    void TearDown() override { fs::remove_all(dir); }

    // The game's scene on the file, after its first frame.
    GameSceneRefs Start(Scene& scene) {
        scene.AddService<PrefsStore>(file);
        GameSceneRefs refs = BuildGameScene(scene, GameSceneOptions{.templates = false});
        scene.Frame(0.02f);
        return refs;
    }

    fs::path dir, file;
};

TEST_F(SaveNoticeTest, HiddenWhileTheStoreWrites) {
    Scene scene;
    GameSceneRefs refs = Start(scene);
    ASSERT_TRUE(refs.manager_menu->text_main_notice);
    EXPECT_FALSE(refs.manager_menu->text_main_notice->gameObject().activeSelf());
}

TEST_F(SaveNoticeTest, ShownInTheStoredLanguageWhileAnotherCopyHoldsTheStore) {
    {
        PrefsStore seed(file);
        seed.SetInt("language", Constants::Language::RUS);
    }
    PrefsStore first(file);  // the copy that was there first
    testing::internal::CaptureStderr();
    Scene scene;
    GameSceneRefs refs = Start(scene);
    testing::internal::GetCapturedStderr();
    ManagerMenu& menu = *refs.manager_menu;
    ASSERT_TRUE(menu.text_main_notice);
    EXPECT_TRUE(menu.text_main_notice->gameObject().activeInHierarchy());
    EXPECT_EQ(menu.text_main_notice->text(), "Прогресс не удаётся сохранить");

    refs.manager_prefs->SetLanguage();  // the language button
    EXPECT_EQ(menu.text_main_notice->text(), "Progress cannot be saved");
    EXPECT_TRUE(menu.text_main_notice->gameObject().activeSelf());
}

}  // namespace
