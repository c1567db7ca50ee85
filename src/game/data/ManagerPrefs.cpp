#include "game/data/ManagerPrefs.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "game/ads/ManagerAds.h"
#include "game/ui/ManagerMenu.h"
#include "platform/app/AppServices.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/PrefsStore.h"

namespace tt {

namespace {

using K = Constants::Keys;
using I = Constants::Init;

// Serves every two-valued setting. For the language it also guarantees a valid index into the
// two-element text pairs.
bool IsFlag(int v) {
    return v == 0 || v == 1;
}
// The profile number indexes level and finish, so anything outside 0 and 1 would reach past those
// arrays.
bool IsProfile(int v) {
    return v >= 0 && v < I::COUNT_AUTOS;
}
bool IsCar(int v) {
    return v >= Constants::Auto::LADA_2107 && v <= Constants::Auto::G_CLASS;
}
// Stricter than IsCar: the ordinary cars 0 to 3 are refused, while -1 for an empty slot is
// allowed.
bool IsSecret(int v) {
    return v == Constants::Auto::NULL_ || v == Constants::Auto::GAZELLE ||
           v == Constants::Auto::G_CLASS;
}
// Accepts 0 to 8. A stored 9 is out of range and goes back to level 0.
bool IsLevel(int v) {
    return v >= 0 && v < Constants::Level::COUNT;
}
bool IsCounter(int v) {
    return v >= 0;
}  // completed counters keep their overshoot

}  // namespace

// Constructor and destructor are defined here because the unique_ptr member needs the complete
// PrefsStore type, which the header only declares.
ManagerPrefs::ManagerPrefs() = default;
ManagerPrefs::~ManagerPrefs() = default;

// A store handed in beforehand is kept. If the scene offers none either, the pointer stays null
// and store() supplies a private one. The pointer is borrowed, never deleted here.
void ManagerPrefs::Awake() {
    if (!prefs_store) prefs_store = scene().GetService<PrefsStore>();
}

void ManagerPrefs::Start() {
    {
        // The inner block ends this transaction, and so performs the flush, before the menu is
        // initialised. It also absorbs the extra flush SetSecretBug may ask for.
        Transaction startUp(this);
        InitPrefsSettings();
        InitPrefsGame();
        // Only marks the flush as due at this point; without it the defaults just written would
        // not be flushed when the block ends.
        Flush();
    }
    if (manager_menu) {
        manager_menu->InitMenu();
        manager_menu->SetSaveNotice();
    }
    // Comes after loading, so the stored consent is already in its field.
    if (manager_ads) manager_ads->Init();
}

// The private store is created on first use and then kept. A prefs_store set later takes
// precedence, and values written to the private one are not carried over.
PrefsStore& ManagerPrefs::store() {
    if (prefs_store) return *prefs_store;
    if (!_own_store) _own_store = std::make_unique<PrefsStore>();
    return *_own_store;
}

int ManagerPrefs::LanguageForSystem(std::string_view code) {
    constexpr std::string_view RUSSIAN_READERS[] = {"ru", "uk", "be"};
    for (std::string_view c : RUSSIAN_READERS)
        if (code == c) return Constants::Language::RUS;
    return Constants::Language::ENG;
}

int ManagerPrefs::SystemLanguage() const {
    const AppServices* app = scene().GetService<AppServices>();
    return LanguageForSystem(app ? app->systemLanguage() : std::string_view("en"));
}

int ManagerPrefs::ReadInt(std::string_view key, int fallback, bool (*valid)(int)) {
    PrefsStore& s = store();
    if (!s.HasKey(key)) {
        s.SetInt(key, fallback);
        return fallback;
    }
    int value = s.GetInt(key, 0);
    // Every int is a storable value, so only two reads with different fallbacks tell a value
    // of another type from one that equals a fallback.
    const bool isInt = value != 0 || s.GetInt(key, 1) == 0;
    if (isInt && valid(value)) return value;
    // Written by something else, or by an older build: later code indexes arrays with it.
    if (!isInt)
        Log("PREFS", "\"{}\" is not stored as an integer; reset to {}", key, fallback);
    else
        Log("PREFS", "\"{}\" held {}, out of range; reset to {}", key, value, fallback);
    s.SetInt(key, fallback);
    return fallback;
}

float ManagerPrefs::ReadFloat(std::string_view key, float fallback) {
    PrefsStore& s = store();
    if (!s.HasKey(key)) {
        s.SetFloat(key, fallback);
        return fallback;
    }
    float value = s.GetFloat(key, std::numeric_limits<float>::quiet_NaN());
    if (value >= 0.0f && value <= 1.0f) return value;  // false for NaN too
    // Two reads with different fallbacks tell a value of another type from a float.
    if (s.GetFloat(key, 2.0f) == 2.0f && s.GetFloat(key, 3.0f) == 3.0f)
        Log("PREFS", "\"{}\" is not stored as a float; reset to {:g}", key, fallback);
    else
        Log("PREFS", "\"{}\" held {:.9g}, outside 0..1; reset to {:g}", key, value, fallback);
    s.SetFloat(key, fallback);
    return fallback;
}

// The argument's type chooses the overload and thereby the stored type. A key must be written with
// the type it is read with, or the next start resets it.
void ManagerPrefs::Write(std::string_view key, int value) {
    store().SetInt(key, value);
}
void ManagerPrefs::Write(std::string_view key, float value) {
    store().SetFloat(key, value);
}
void ManagerPrefs::Flush() {
    if (_transaction_depth > 0)
        _flush_pending = true;
    else
        FlushNow();
}

void ManagerPrefs::FlushNow() {
    // Cleared so that a later transaction without any writes does not flush again.
    _flush_pending = false;
    store().Flush();
    // The main menu says when progress stops (or starts again) reaching the disk.
    if (manager_menu) manager_menu->SetSaveNotice();
}

ManagerPrefs::Transaction::Transaction(ManagerPrefs* prefs) : prefs_(prefs) {
    if (ManagerPrefs* p = prefs_.Get()) ++p->_transaction_depth;
}

ManagerPrefs::Transaction::~Transaction() {
    ManagerPrefs* p = prefs_.Get();
    if (!p) return;
    // The decrement happens on every exit. With two nested transactions the inner one takes the
    // depth from 2 to 1 and does nothing; the outer one reaches 0 and flushes if anything asked
    // for it.
    if (--p->_transaction_depth == 0 && p->_flush_pending) p->FlushNow();
}

void ManagerPrefs::InitPrefsSettings() {
    start = ReadInt(K::START, I::START, IsFlag);
    // The system language only matters while the key is missing. It is stored then, so a later
    // change of the system language has no effect.
    language = ReadInt(K::LANGUAGE, SystemLanguage(), IsFlag);
    music = ReadFloat(K::MUSIC, I::VALUE_MUSIC);
    sound = ReadFloat(K::SOUND, I::VALUE_SOUND);
    input = ReadInt(K::INPUT, I::INPUT, IsFlag);
    rate = ReadInt(K::RATE, I::RATE, IsFlag);
    consent = ReadInt(K::CONSENT, I::CONSENT, IsFlag);
}

void ManagerPrefs::InitPrefsGame() {
    auto_ = ReadInt(K::AUTO, I::AUTO, IsProfile);
    auto_a = ReadInt(K::AUTO_A, I::AUTO_A, IsCar);
    auto_b = ReadInt(K::AUTO_B, I::AUTO_B, IsCar);
    secret_a = ReadInt(K::SECRET_A, I::SECRET_A, IsSecret);
    secret_b = ReadInt(K::SECRET_B, I::SECRET_B, IsSecret);
    // Needs both slots loaded, hence its place after the two reads.
    SetSecretBug();
    time = ReadFloat(K::TIME, I::TIME);
    for (int n = 0; n < I::COUNT_AUTOS; ++n) {
        level[n] = ReadInt(K::Indexed(K::LEVEL, n), I::LEVEL, IsLevel);
        finish[n] = ReadInt(K::Indexed(K::FINISH, n), I::FINISH, IsFlag);
    }
    for (int i = 0; i < Constants::Achievements::COUNT; ++i)
        achievements[i] = ReadInt(K::Indexed(K::ACHIEVEMENT, i), I::ACHIEVEMENT, IsCounter);
}

void ManagerPrefs::Delete() {
    Transaction wipe(this);  // the wipe and the defaults land together
    // With every key gone, the two initialisers below find nothing and write defaults throughout.
    store().DeleteAll();
    InitPrefsSettings();
    InitPrefsGame();
    Flush();
}

void ManagerPrefs::SetStart() {
    start = Constants::Start::FALSE;
    Write(K::START, start);
    Flush();
}

void ManagerPrefs::SetLanguage() {
    language =
        language == Constants::Language::ENG ? Constants::Language::RUS : Constants::Language::ENG;
    Write(K::LANGUAGE, language);
    Flush();
}

// Stores the value unchecked, so callers must keep it within 0 to 1; anything else is replaced by
// the default at the next start. SetSound and SetTime work the same way.
void ManagerPrefs::SetMusic(float value) {
    music = value;
    Write(K::MUSIC, music);
    Flush();
}

void ManagerPrefs::SetSound(float value) {
    sound = value;
    Write(K::SOUND, sound);
    Flush();
}

void ManagerPrefs::SetInput(int value) {
    input = value;
    Write(K::INPUT, input);
    Flush();
}

void ManagerPrefs::SetRate(int value) {
    rate = value;
    Write(K::RATE, rate);
    Flush();
}

void ManagerPrefs::SetConsent(int value) {
    consent = value;
    // Runs after the field is assigned, so the new choice is already visible when advertising is
    // initialised again.
    if (manager_ads) manager_ads->Init();
    Write(K::CONSENT, consent);
    Flush();
}

void ManagerPrefs::SetAuto(int value, int number) {
    // Must precede the assignments below, which overwrite both values it uses. From profile 0 with
    // cars 0 and 1, SetAuto(3, 1) leaves auto_a = 3 and auto_b = 0; SetAuto(3, 0) changes only
    // auto_a. So auto_a is the current profile's car.
    if (number != auto_) auto_b = auto_a;  // remember the car of the profile being left
    auto_ = number;
    auto_a = value;
    Write(K::AUTO, auto_);
    Write(K::AUTO_A, auto_a);
    Write(K::AUTO_B, auto_b);
    Flush();
}

void ManagerPrefs::SetSecretA(int value) {
    secret_a = value;
    Write(K::SECRET_A, secret_a);
    Flush();
}

void ManagerPrefs::SetSecretB(int value) {
    secret_b = value;
    Write(K::SECRET_B, secret_b);
    Flush();
}

// Both cases end with GAZELLE in A and G_CLASS in B: 5, 5 becomes 4, 5 and so does 4, 4. Two empty
// slots, or the cars in swapped order, are left alone.
void ManagerPrefs::SetSecretBug() {
    if (secret_a == Constants::Auto::G_CLASS && secret_b == Constants::Auto::G_CLASS)
        SetSecretA(Constants::Auto::GAZELLE);
    else if (secret_a == Constants::Auto::GAZELLE && secret_b == Constants::Auto::GAZELLE)
        SetSecretB(Constants::Auto::G_CLASS);
}

void ManagerPrefs::SetTime(float value) {
    time = value;
    Write(K::TIME, time);
    Flush();
}

void ManagerPrefs::SetLevel(int value) {
    // auto_ is a public field that SetAuto assigns unchecked, so it is tested before indexing.
    // With an invalid profile nothing is changed or stored.
    if (!IsProfile(auto_)) return;
    level[auto_] = value;
    Write(K::Indexed(K::LEVEL, auto_), value);
    Flush();
}

void ManagerPrefs::SetFinish(int value) {
    if (!IsProfile(auto_)) return;
    finish[auto_] = value;
    Write(K::Indexed(K::FINISH, auto_), value);
    Flush();
}

void ManagerPrefs::SetAchievement(int index, int value, bool pool) {
    if (index < 0 || index >= Constants::Achievements::COUNT) return;
    const int threshold = Constants::Achievements::VALUE[index];
    // Also ends the recursion at the bottom: once Road King's own counter reaches 11, the call it
    // makes for itself returns here.
    if (achievements[index] >= threshold) return;  // complete already
    // The counter, the progress mark and Road King's count land together: a completion
    // stored without its count would never be counted again.
    Transaction completion(this);
    // May pass the threshold: a counter at 4 of 5 raised by 3 is stored as 7.
    achievements[index] += value;
    Write(K::Indexed(K::ACHIEVEMENT, index), achievements[index]);
    Flush();
    // Leaving early still saves the counter, because the transaction's destructor flushes on this
    // path too.
    if (achievements[index] < threshold) return;

    SetStart();
    if (manager_menu) {
        // Earned by the car in the step after the driving screen was left (the pause takes
        // hold at that step): announced with the others at the finish, so that its Ok does
        // not resume driving under the screen open now.
        if (pool || !manager_menu->isDriving())
            manager_menu->AddAchievement(index);
        else
            manager_menu->SetStateAchievement(index, true);
    }
    // Every completion counts toward Road King; its own completion stops at the check above.
    SetAchievement(Constants::Achievements::INDEX_KING, 1, true);
}

}  // namespace tt
