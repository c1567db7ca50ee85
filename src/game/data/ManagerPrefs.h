// ManagerPrefs: owns the player's settings and progress. Every stored value is mirrored in a
// public field; other components read the fields and change them only through Set..., which
// assigns the field, writes its key and flushes the store at once. The writes of one event
// (a finish, a new game, a help, a settings release) are grouped by a Transaction and
// flushed once at its end, so the store holds the whole event or none of it.
//
// The store is the scene's PrefsStore service (or the one content hands in); without either it
// keeps an in-memory store of its own, so the game still runs.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "game/data/Constants.h"
#include "platform/engine/Component.h"

namespace tt {

class ManagerMenu;
class ManagerAds;
class PrefsStore;

class ManagerPrefs : public Component {
  public:
    ManagerPrefs();
    ~ManagerPrefs() override;

    // [SECTION] References set in the scene
    Ref<ManagerMenu> manager_menu;      // receives achievement notices
    Ref<ManagerAds> manager_ads;        // re-initialised when consent changes
    PrefsStore* prefs_store = nullptr;  // set by content, else the scene's service

    // [SECTION] Stored values, in the order of the data model
    int start = Constants::Init::START;
    int language = Constants::Language::ENG;
    float music = Constants::Init::VALUE_MUSIC;
    float sound = Constants::Init::VALUE_SOUND;
    int input = Constants::Init::INPUT;
    int rate = Constants::Init::RATE;
    int consent = Constants::Init::CONSENT;
    int auto_ = Constants::Init::AUTO;  // the documented `auto`, a C++ keyword
    int auto_a = Constants::Init::AUTO_A;
    int auto_b = Constants::Init::AUTO_B;
    int secret_a = Constants::Init::SECRET_A;
    int secret_b = Constants::Init::SECRET_B;
    float time = Constants::Init::TIME;
    std::array<int, Constants::Init::COUNT_AUTOS> level{};
    std::array<int, Constants::Init::COUNT_AUTOS> finish{};
    std::array<int, Constants::Achievements::COUNT> achievements{};

    // [SECTION] Events
    // Groups the Set... calls of one event: their flushes wait for the end of the outermost
    // transaction, which flushes once. Nested transactions join the outer one.
    class Transaction {
      public:
        explicit Transaction(ManagerPrefs* prefs);  // null: nothing to group
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

      private:
        Ref<ManagerPrefs> prefs_;
    };

    // [SECTION] Callbacks
    void Awake() override;  // finds the store
    // Start-up: both initialisers, one flush, then the menu and advertising see the values.
    void Start() override;

    // [SECTION] Operations
    // Read-or-default of the seven settings; never flushes. A stored value outside its range
    // (or of the other type) is replaced by its default, which is written back.
    void InitPrefsSettings();
    // Read-or-default of driver, cars, hidden cars, time, levels, finishes and achievements.
    void InitPrefsGame();
    // Erases the store and starts over from defaults, settings included.
    void Delete();
    void SetStart();
    void SetLanguage();  // toggles between the two languages
    void SetMusic(float value);
    void SetSound(float value);
    void SetInput(int value);
    void SetRate(int value);
    void SetConsent(int value);           // also re-initialises advertising
    void SetAuto(int value, int number);  // car `value` for driver profile `number`
    void SetSecretA(int value);
    void SetSecretB(int value);
    void SetSecretBug();  // two slots holding the same hidden car become 4 and 5
    void SetTime(float value);
    void SetLevel(int value);   // of the current driver profile
    void SetFinish(int value);  // of the current driver profile
    // Adds progress; on completion marks progress, notifies the menu (queued when pool, else
    // shown at once) and counts one toward Road King.
    void SetAchievement(int index, int value, bool pool);

    // The game language for a system language code: Russian for "ru", "uk" and "be".
    static int LanguageForSystem(std::string_view code);

    PrefsStore& store();

  private:
    int ReadInt(std::string_view key, int fallback, bool (*valid)(int));
    float ReadFloat(std::string_view key, float fallback);
    void Write(std::string_view key, int value);
    void Write(std::string_view key, float value);
    void Flush();  // at once, or at the end of the open transaction
    void FlushNow();
    int SystemLanguage() const;

    int _transaction_depth = 0;
    bool _flush_pending = false;

    std::unique_ptr<PrefsStore> _own_store;  // only when the scene has none
};

}  // namespace tt
