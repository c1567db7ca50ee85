// AdsFixture: the game's real scene (WorldFixture's small templates) with the house-advert
// network at test speed on the game's own clock, the UI system for taps, and application
// services whose configuration holds an advert key and the three links, and which record the
// pages opened.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "game/world/WorldFixture.h"
#include "platform/ads/AdNetwork.h"
#include "platform/app/AppServices.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace tt::testing {

inline const std::string ADS_KEY = "00112233445566778899aabbccddeeff0011223344556677";
inline const std::string URL_MORE = "https://games.example.com/maker";
inline const std::string URL_RATE = "https://store.example.com/app?id=tentowns";
inline const std::string URL_VK = "https://social.example.com/maker";

class AdsFixture : public WorldFixture {
  protected:
    // What a test changes before the scene starts.
    AdNetworkOptions network_options() const {
        AdNetworkOptions o;
        o.loadDelay = std::chrono::milliseconds(5);
        o.offlineTimeout = std::chrono::milliseconds(5);
        o.timing = {.interstitialCloseDelay = 3.0f, .videoSeconds = 10.0f};
        return o;
    }
    AdNetworkOptions options_ = network_options();
    std::map<std::string, std::string> config_ = {{"TENTOWNS_ADS_APPLICATION_KEY", ADS_KEY},
                                                  {"TENTOWNS_URL_MORE", URL_MORE},
                                                  {"TENTOWNS_URL_RATE", URL_RATE},
                                                  {"TENTOWNS_URL_VK", URL_VK}};

    void SetUp() override {
        AppServices::Options app;
        app.configFile = "/nonexistent/tentowns/config.ini";
        app.env = [this](const char* name) -> const char* {
            auto it = config_.find(name);
            return it == config_.end() ? nullptr : it->second.c_str();
        };
        app.launch = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        scene.AddService<AppServices>(scene, app);
        input_ = &scene.AddService<Input>(InputOptions{.devices = false, .pumpEvents = false});
        ui_ = &scene.AddService<UiSystem>(scene);
        ui_->SetScreenSize(1280, 720);
        network_ = &scene.AddService<AdNetwork>(scene, options_);
        WorldFixture::SetUp();
    }

    AdNetwork& network() { return *network_; }
    Audio& audio() { return *scene.GetService<Audio>(); }  // WorldFixture's, silent
    Input& input() { return *input_; }
    float timeScale() const { return scene.time.timeScale; }

    // Frames until done() holds, for at most `frames` of them, then two frames more for what
    // was posted meanwhile. The network's delays run on the game's clock and each frame waits
    // for the worker's hand-over, so a busy machine changes nothing.
    template <class F>
    bool RunUntil(F done, int frames = 500) {
        for (int i = 0; !done(); ++i) {
            if (i == frames) return false;
            Step();
        }
        Step();
        Step();
        return true;
    }
    // Frames for a stretch of the game's clock, as a player waiting.
    void Wait(std::chrono::milliseconds span) {
        const double end = scene.time.unscaledTime + std::chrono::duration<double>(span).count();
        while (scene.time.unscaledTime + 1e-9 < end) Step();
    }
    // One frame, and the worker's hand-over of the loads that fell due in it.
    void Step() {
        Frame();
        network().WaitForLoads();
    }
    bool VideoLoaded() {
        return RunUntil([&] { return network().IsLoaded(AdType::REWARDED_VIDEO); });
    }
    // The advert's own seconds pass while the game stands still.
    void Watch(float seconds) {
        for (int i = 0; i < int(seconds * 2); ++i) scene.Frame(0.5f);
        Frame();
    }
    // A finger's tap at the centre of the object named name.
    void Tap(const std::string& name) {
        GameObject* object = scene.Find(name);
        ASSERT_NE(object, nullptr) << name;
        const Vec2 c = object->GetComponent<RectTransform>()->PixelRect(1280, 720).center();
        ui_->PointerDown(1, c.x, c.y);
        ui_->PointerUp(1, c.x, c.y);
    }
    void Back() {
        input().InjectKey(KeyCode::Escape, true);
        Frame();
        input().InjectKey(KeyCode::Escape, false);
        Frame();
    }
    // The car on its roof until it asks for help itself, and a frame for the pause to hold.
    void Overturn() {
        car().SetEulerAngles(Vec3(0.0f, 0.0f, 180.0f));
        for (int i = 0; i < 80 && menu().state() != Constants::Menu::HELP; ++i) Frame();
        Frame();
    }
    std::vector<UnitTraffic*> Traffic() {
        std::vector<UnitTraffic*> cars;
        for (const auto& unit : level().traffic())
            if (unit) cars.push_back(unit.Get());
        return cars;
    }

    std::vector<std::string> opened;  // pages handed to the system, in order

  private:
    AdNetwork* network_ = nullptr;
    Input* input_ = nullptr;
    UiSystem* ui_ = nullptr;
};

}  // namespace tt::testing
