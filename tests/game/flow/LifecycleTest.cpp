// The pause request, PlayGame and the car's sound volumes, the driving and pause-menu
// transitions.
#include "game/world/WorldFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <SDL_events.h>

namespace tt::testing {
namespace {

class LifecycleTest : public WorldFixture {
  protected:
    float timeScale() const { return scene.time.timeScale; }
};

TEST_F(LifecycleTest, PauseTakesEffectAtTheNextPhysicsStep) {
    StartLevel(0);
    Frame();
    menu().PauseGame();  // no car sound: the request still stands
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_TRUE(menu().isPausePending());
    scene.RunFixedStep();
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_FALSE(menu().isPausePending());
    const auto steps = scene.time.fixedStepCount;
    Frame();
    EXPECT_EQ(scene.time.fixedStepCount, steps);  // frozen
    menu().PlayGame();
    EXPECT_EQ(timeScale(), 1.0f);
    Frame();
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(LifecycleTest, PlayCancelsAPendingPauseAndSoDoesSetLevel) {
    StartLevel(0);
    menu().PauseGame();
    menu().PlayGame();  // same step: the resume wins
    EXPECT_FALSE(menu().isPausePending());
    Frame();
    EXPECT_EQ(timeScale(), 1.0f);

    // A request made while frozen waits; the resume cancels it rather than freezing again.
    menu().PauseGame();
    Frame();
    EXPECT_EQ(timeScale(), 0.0f);
    menu().PauseGame();
    Frame();
    EXPECT_TRUE(menu().isPausePending());
    menu().PlayGame();
    Frame();
    EXPECT_EQ(timeScale(), 1.0f);

    menu().PauseGame();
    menu().ClearLevel();
    StartLevel(0);  // SetLevel cancels it too
    EXPECT_FALSE(menu().isPausePending());
    Frame();
    EXPECT_EQ(timeScale(), 1.0f);
}

// Escape and a click on Resume as SDL events, routed as the windowed game routes them, with
// no physics step between them: the world runs on, and so does it after later pauses.
TEST_F(LifecycleTest, EscapeThenResumeBeforeTheNextStepLeavesTheWorldRunning) {
    auto& input = scene.AddService<Input>(InputOptions{.devices = false, .pumpEvents = false});
    auto& ui = scene.AddService<UiSystem>(scene);
    ui.SetScreenSize(1280, 720);
    input.AddListener([&ui](const SDL_Event& e) { ui.HandleEvent(e, 1280, 720); });
    menu().canvas_main->SetActive(false);  // as the map would have
    StartLevel(0);
    Frame();
    const auto key = [&](SDL_Keycode sym) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = sym;
            input.HandleEvent(e);
        }
    };
    const auto click = [&](const char* name) {
        const UiRect r = scene.Find(name)->GetComponent<RectTransform>()->PixelRect(1280, 720);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(r.center().x);
            e.button.y = static_cast<Sint32>(r.center().y);
            input.HandleEvent(e);
        }
    };
    const auto shortFrame = [&] { scene.Frame(0.002f); };  // too short for a physics step

    for (int round = 0; round < 3; ++round) {
        key(SDLK_ESCAPE);
        shortFrame();
        ASSERT_EQ(menu().state(), Constants::Menu::MENU) << "round " << round;
        click("button_menu_resume");
        shortFrame();
        ASSERT_EQ(menu().state(), Constants::Menu::GAME) << "round " << round;
        const auto steps = scene.time.fixedStepCount;
        const double time = scene.time.time;
        for (int i = 0; i < 10; ++i) Frame();
        EXPECT_EQ(timeScale(), 1.0f) << "round " << round;
        EXPECT_EQ(scene.time.fixedStepCount, steps + 10) << "round " << round;
        EXPECT_NEAR(scene.time.time - time, 0.2, 1e-3) << "round " << round;
    }

    // Both in one frame: the click lands before the pause menu opens, so the pause holds.
    key(SDLK_ESCAPE);
    click("button_menu_resume");
    Frame();
    Frame();
    EXPECT_EQ(menu().state(), Constants::Menu::MENU);
    EXPECT_EQ(timeScale(), 0.0f);
    click("button_menu_resume");
    Frame();
    Frame();
    EXPECT_EQ(timeScale(), 1.0f);
}

// The car's volumes as built, scaled by the sound setting on every resume, silent in pause.
TEST_F(LifecycleTest, CarSoundsFollowPauseAndTheSoundSetting) {
    StartLevel(0);
    CarSound& sound = *level().unit_auto->GetComponent<CarSound>();
    auto volumes = [&] {
        std::array<float, CarSound::COUNT> v{};
        for (int i = 0; i < CarSound::COUNT; ++i) v[i] = sound.volume(static_cast<CarSound::Id>(i));
        return v;
    };
    std::array<float, CarSound::COUNT> built{}, half{};
    for (int i = 0; i < CarSound::COUNT; ++i) {
        built[i] = 0.05f * (i + 1);
        half[i] = built[i] * 0.5f;
    }
    EXPECT_EQ(volumes(), half);  // the default sound setting, 0.5

    menu().PauseGame();
    for (float v : volumes()) EXPECT_EQ(v, 0.0f);
    prefs().SetSound(0.0f);
    menu().PlayGame();
    for (float v : volumes()) EXPECT_EQ(v, 0.0f);
    // Many pauses later, a setting of 1 gives back exactly the car's own volumes.
    for (int i = 0; i < 5; ++i) {
        menu().PauseGame();
        menu().PlayGame();
    }
    prefs().SetSound(1.0f);
    menu().PauseGame();
    menu().PlayGame();
    EXPECT_EQ(volumes(), built);

    // Once the level is cleared, the menu leaves sound alone: the car being torn down (its
    // memory lives to the end of the frame) keeps the volumes it had.
    menu().PauseGame();
    menu().ClearLevel();
    menu().PlayGame();
    for (float v : volumes()) EXPECT_EQ(v, 0.0f);
    menu().PauseGame();
    EXPECT_EQ(scene.time.timeScale, 1.0f);
}

TEST_F(LifecycleTest, PauseMenuSavesTheClockAndResumeDrives) {
    prefs().SetTime(0.25f);
    StartLevel(0);
    menu().canvas_game->SetActive(true);
    Frame();
    studio().time = 400.0f;  // the clock has moved on
    menu().OnClickGameMenu();
    EXPECT_FLOAT_EQ(prefs().time, 400.0f / 1440.0f);
    EXPECT_EQ(menu().state(), Constants::Menu::MENU);
    EXPECT_TRUE(menu().canvas_menu->activeSelf());
    EXPECT_FALSE(menu().canvas_game->activeSelf());
    Frame();
    EXPECT_EQ(timeScale(), 0.0f);
    menu().OnClickMenuResume();
    EXPECT_EQ(menu().state(), Constants::Menu::GAME);
    EXPECT_TRUE(menu().canvas_game->activeSelf());
    EXPECT_FALSE(menu().canvas_menu->activeSelf());
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(LifecycleTest, BackKeyWhileDrivingOpensThePauseMenuOnce) {
    auto& input = scene.AddService<Input>(InputOptions{.devices = false, .pumpEvents = false});
    StartLevel(0);
    ASSERT_EQ(menu().state(), Constants::Menu::GAME);
    // Home, Escape and Menu together run one back action.
    input.InjectKey(KeyCode::Home, true);
    input.InjectKey(KeyCode::Escape, true);
    input.InjectKey(KeyCode::Menu, true);
    Frame();
    EXPECT_EQ(menu().state(), Constants::Menu::MENU);
    EXPECT_TRUE(menu().canvas_menu->activeSelf());
}

TEST_F(LifecycleTest, OutcomeScreensOpenOverTheDrivingScreenAndPause) {
    struct Case {
        void (ManagerMenu::*open)();
        Ref<GameObject> ManagerMenu::*screen;
        int state;
    };
    for (const Case& c :
         {Case{&ManagerMenu::SetStateCongratulations, &ManagerMenu::canvas_congratulations,
               Constants::Menu::CONGRATULATIONS},
          Case{&ManagerMenu::SetStateDefeat, &ManagerMenu::canvas_defeat,
               Constants::Menu::DEFEAT}}) {
        StartLevel(0);
        studio().time = 1000.0f;
        (menu().*c.open)();
        EXPECT_EQ(menu().state(), c.state);
        EXPECT_TRUE((menu().*c.screen)->activeSelf());
        EXPECT_TRUE(menu().canvas_game->activeSelf());
        EXPECT_FLOAT_EQ(prefs().time, 1000.0f / 1440.0f);
        EXPECT_TRUE(menu().isPausePending());
        (menu().*c.screen)->SetActive(false);
        menu().ClearLevel();
    }
}

}  // namespace
}  // namespace tt::testing
