// ManagerMenu: the route map, the car chooser and the achievements list opened from the map.
#include <string>

#include "game/ads/ManagerAds.h"
#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/ui/MenuWidgets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace tt {

namespace {

using A = Constants::Auto;
using Sprites = ManagerMenu::Sprites;

using menu::RectOf;
using menu::SetText;
using menu::Show;
using menu::ShowSpriteOrNone;

// A button's background picture is the Image on its own object.
void PutBackground(const Ref<Button>& button, const Sprites& set, int index) {
    if (button) ShowSpriteOrNone(menu::BackgroundOf(button), &set, index);
}

// A kind outside the name table gives an empty name, which PutText writes as blank text instead of
// leaving the previous car's name on the button.
std::string_view CarName(int kind) {
    return kind >= 0 && kind < int(Texts::TEXT_AUTO.size()) ? Texts::TEXT_AUTO[std::size_t(kind)]
                                                            : std::string_view();
}

// Entry i of a row of widgets; empty past its end.
template <class T>
Ref<T> ItemOrNull(const std::vector<Ref<T>>& list, int i) {
    return i >= 0 && i < int(list.size()) ? list[std::size_t(i)] : Ref<T>();
}

// Each driver's row of three car buttons: its two own cars, then its hidden-car slot, which
// holds secret_a (driver A) or secret_b (driver B).
constexpr int CARS[2][2] = {{A::LADA_2107, A::LADA_SAMARA}, {A::LADA_PRIORA, A::LADA_4X4}};

// The car belongs to driver A: one of A's own or the hidden car in A's slot.
bool OfDriverA(const ManagerPrefs& p, int kind) {
    return kind == CARS[0][0] || kind == CARS[0][1] || kind == p.secret_a;
}

// Tests what a secret slot holds. Any value but these two kinds counts as an empty slot, for which
// SetAuto shows the label instead of the car.
bool IsHidden(int kind) {
    return kind == A::GAZELLE || kind == A::G_CLASS;
}

}  // namespace

// The kind is the index, so the order of this array must follow the car numbers in
// Constants::Auto. The result points at a member of the menu, which lets SetAuto keep it between
// calls without copying the sprites.
const Sprites* ManagerMenu::SpritesAuto(int kind) const {
    const Sprites* sets[] = {&sprites_auto_a, &sprites_auto_b, &sprites_auto_c,
                             &sprites_auto_d, &sprites_auto_e, &sprites_auto_f};
    return kind >= 0 && kind < int(std::size(sets)) ? sets[kind] : nullptr;
}

// Must cover the same kinds in the same order as SpritesAuto: SetAuto tests that one's result
// alone before it takes both sets.
const Sprites* ManagerMenu::SpritesMark(int kind) const {
    const Sprites* sets[] = {&sprites_mark_a, &sprites_mark_b, &sprites_mark_c,
                             &sprites_mark_d, &sprites_mark_e, &sprites_mark_f};
    return kind >= 0 && kind < int(std::size(sets)) ? sets[kind] : nullptr;
}

// The driver buttons: each shows its driver's car; the current driver's is selected. Then the
// hidden-car buttons show their car or, while the slot is empty, their label.
void ManagerMenu::SetAuto() {
    if (!manager_prefs) return;
    const ManagerPrefs& p = *manager_prefs;
    const int carA = p.auto_ == 0 ? p.auto_a : p.auto_b;
    const int carB = p.auto_ == 0 ? p.auto_b : p.auto_a;
    SetText(text_button_auto_a, CarName(carA));
    SetText(text_button_auto_b, CarName(carB));
    if (SpritesAuto(carA)) {
        _sprites_auto_1 = SpritesAuto(carA);
        _sprites_mark_1 = SpritesMark(carA);
    }
    if (SpritesAuto(carB)) {
        _sprites_auto_2 = SpritesAuto(carB);
        _sprites_mark_2 = SpritesMark(carB);
    }

    const bool currentA = OfDriverA(p, p.auto_a);
    ShowSpriteOrNone(image_auto_a, _sprites_auto_1, currentA ? 1 : 0);
    ShowSpriteOrNone(image_auto_b, _sprites_auto_2, currentA ? 0 : 1);
    PutBackground(button_auto_a, sprites_button_auto, currentA ? 1 : 0);
    PutBackground(button_auto_b, sprites_button_auto, currentA ? 0 : 1);

    Show(text_button_secret_a, !IsHidden(p.secret_a));
    Show(image_auto_3, IsHidden(p.secret_a));
    _sprites_secret_a = p.secret_a == A::GAZELLE ? &sprites_auto_e : &sprites_auto_f;
    Show(text_button_secret_b, !IsHidden(p.secret_b));
    Show(image_auto_6, IsHidden(p.secret_b));
    _sprites_secret_b = p.secret_b == A::GAZELLE ? &sprites_auto_e : &sprites_auto_f;

    ShowSpriteOrNone(image_display_auto, &sprites_display_auto, p.auto_a);
}

// The level line, the route so far, the points reached by the current driver, and the marks
// of both drivers and of the hidden cars still to be found.
void ManagerMenu::SetMap() {
    if (!manager_prefs) return;
    const ManagerPrefs& prefs = *manager_prefs;
    const int towns = int(_strings_level->size());
    auto town = [&](int i) { return i >= 0 && i < towns ? (*_strings_level)[std::size_t(i)] : ""; };
    const int pA = prefs.level[0], pB = prefs.level[1];
    const int p = prefs.auto_ == 1 ? pB : pA;

    SetText(text_level, std::string(_string_level) + std::to_string(p + 1) + ": <color=#FF9900>" +
                            std::string(town(p)) + "-" + std::string(town(p + 1)) + "</color>");
    ShowSpriteOrNone(image_road, &sprites_road, p);
    for (int i = 0; i < int(images_point.size()); ++i)
        ShowSpriteOrNone(images_point[std::size_t(i)], &sprites_point, i <= p ? 1 : 0);

    auto place = [&](const Ref<Image>& mark, int point) {
        const RectTransform* at = RectOf(ItemOrNull(images_point, point));
        RectTransform* rect = RectOf(mark);
        if (at && rect) rect->anchoredPosition = at->anchoredPosition;
    };
    place(image_mark_a, pA);
    place(image_mark_b, pB);
    place(image_mark_secret_a, A::INDEX_SECRET_A);
    place(image_mark_secret_b, A::INDEX_SECRET_B);

    _is_secret_a = prefs.secret_a == A::GAZELLE || prefs.secret_b == A::GAZELLE;
    _is_secret_b = prefs.secret_a == A::G_CLASS || prefs.secret_b == A::G_CLASS;

    // The current driver owns auto_a; its mark lies on top of the other's.
    const bool currentA = OfDriverA(prefs, prefs.auto_a);
    RectTransform* rectA = RectOf(image_mark_a);
    RectTransform* rectB = RectOf(image_mark_b);
    if (rectA && rectB) {
        if (currentA)
            rectA->SetSiblingIndex(rectB->GetSiblingIndex() + 1);
        else
            rectB->SetSiblingIndex(rectA->GetSiblingIndex() + 1);
    }

    int variantA, variantB;
    if (pA != pB) {
        auto beside = [&](int point) {
            return (point == A::INDEX_SECRET_A && !_is_secret_a) ||
                   (point == A::INDEX_SECRET_B && !_is_secret_b);
        };
        variantA = (currentA ? 0 : 1) + (beside(pA) ? 2 : 0);
        variantB = (currentA ? 1 : 0) + (beside(pB) ? 2 : 0);
    } else {
        // Side by side. A hidden car's marks put it on its finder's side; held in the other
        // driver's slot it takes the variants for the other side.
        const int carA = prefs.auto_ == 0 ? prefs.auto_a : prefs.auto_b;
        const int carB = prefs.auto_ == 0 ? prefs.auto_b : prefs.auto_a;
        variantA = currentA ? 2 : 3;
        variantB = currentA ? 3 : 2;
        if (carA == A::G_CLASS && prefs.secret_a == A::G_CLASS) variantA = currentA ? 4 : 5;
        if (carB == A::GAZELLE && prefs.secret_b == A::GAZELLE) variantB = currentA ? 5 : 4;
    }
    ShowSpriteOrNone(image_mark_a, _sprites_mark_1, variantA);
    ShowSpriteOrNone(image_mark_b, _sprites_mark_2, variantB);

    Show(image_mark_secret_a, !_is_secret_a);
    Show(image_mark_secret_b, !_is_secret_b);
}

// [SECTION] Car chooser

namespace {

struct CarRow {
    Ref<Button>* driver;  // the driver's button, hidden while its row is open
    std::array<Ref<Button>*, 3> buttons;
    std::array<Ref<Image>*, 3> images;
};

CarRow RowOf(ManagerMenu& menu, int driver) {
    if (driver == 0)
        return {&menu.button_auto_a,
                {&menu.button_auto_1, &menu.button_auto_2, &menu.button_auto_3},
                {&menu.image_auto_1, &menu.image_auto_2, &menu.image_auto_3}};
    return {&menu.button_auto_b,
            {&menu.button_auto_4, &menu.button_auto_5, &menu.button_auto_6},
            {&menu.image_auto_4, &menu.image_auto_5, &menu.image_auto_6}};
}

int SecretOf(const ManagerPrefs& p, int driver) {
    return driver == 0 ? p.secret_a : p.secret_b;
}

}  // namespace

// Opens a driver's row of cars in place of its button and closes the other's, the current car
// selected.
void ManagerMenu::OpenCars(int driver) {
    const CarRow row = RowOf(*this, driver), other = RowOf(*this, 1 - driver);
    Show(*row.driver, false);
    Show(*other.driver, true);
    for (Ref<Button>* b : row.buttons) Show(*b, true);
    for (Ref<Button>* b : other.buttons) Show(*b, false);
    const Sprites* sets[] = {SpritesAuto(CARS[driver][0]), SpritesAuto(CARS[driver][1]),
                             driver == 0 ? _sprites_secret_a : _sprites_secret_b};
    for (std::size_t i = 0; i < 3; ++i) ShowSpriteOrNone(*row.images[i], sets[i], 0);
    for (Ref<Button>* b : row.buttons) PutBackground(*b, sprites_button_auto, 0);
    if (!manager_prefs) return;
    const ManagerPrefs& p = *manager_prefs;
    const int kinds[] = {CARS[driver][0], CARS[driver][1], SecretOf(p, driver)};
    for (std::size_t i = 0; i < 3; ++i) {
        if (p.auto_a != kinds[i]) continue;
        ShowSpriteOrNone(*row.images[i], sets[i], 1);
        PutBackground(*row.buttons[i], sprites_button_auto, 1);
        break;
    }
}

void ManagerMenu::OnClickMapAutoA() {
    PlayClick();
    OpenCars(0);
}

void ManagerMenu::OnClickMapAutoB() {
    PlayClick();
    OpenCars(1);
}

// A car button closes its row, stores the car (which makes its driver current) and rebuilds
// the chooser and the map. An empty hidden-car slot does nothing.
void ManagerMenu::ChooseCar(int driver, int slot) {
    PlayClick();
    if (!manager_prefs) return;
    const int kind = slot < 2 ? CARS[driver][slot] : SecretOf(*manager_prefs, driver);
    if (kind == A::NULL_) return;
    const CarRow row = RowOf(*this, driver);
    Show(*row.driver, true);
    for (Ref<Button>* b : row.buttons) Show(*b, false);
    manager_prefs->SetAuto(kind, driver);
    SetAuto();
    SetMap();
}

void ManagerMenu::OnClickMapAuto1() {
    ChooseCar(0, 0);
}
void ManagerMenu::OnClickMapAuto2() {
    ChooseCar(0, 1);
}
void ManagerMenu::OnClickMapAuto3() {
    ChooseCar(0, 2);
}
void ManagerMenu::OnClickMapAuto4() {
    ChooseCar(1, 0);
}
void ManagerMenu::OnClickMapAuto5() {
    ChooseCar(1, 1);
}
void ManagerMenu::OnClickMapAuto6() {
    ChooseCar(1, 2);
}

// The time screen opens over the map at the stored time; the slider's change rewrites its text.
void ManagerMenu::OnClickMapDrive() {
    PlayClick();
    if (slider_time && manager_prefs) slider_time->SetValue(manager_prefs->time);
    Open(Constants::Menu::TIME);
    if (manager_ads) manager_ads->Show(Constants::Ads::PROBABILITY_A);
}

// [SECTION] Achievements list

// Called by every handler that opens the map: nothing can be earned while it is open.
void ManagerMenu::SetAchievements() {
    using Ach = Constants::Achievements;
    _count_achievements = 0;
    if (!manager_prefs) return;
    const Texts::AchievementTexts& texts = *_string_achievements;
    for (int i = 0; i < Ach::COUNT; ++i) {
        const int counter = manager_prefs->achievements[std::size_t(i)];
        const int threshold = Ach::VALUE[std::size_t(i)];
        // Whole percent, cut off and not capped. Exact, so that 106000 of 100000 reads 106 and
        // not the 105 that a float quotient times 100 would give.
        const long long percent = 100LL * counter / threshold;
        const bool earned = counter >= threshold;
        _count_achievements += earned;
        const int entry = earned ? 1 : 0;
        ShowSpriteOrNone(ItemOrNull(images_achievement_panel, i), &sprites_achievement_panel,
                         entry);
        ShowSpriteOrNone(ItemOrNull(images_achievement_icon, i), &sprites_achievement_icon, entry);
        const std::string color(earned ? Constants::Color::BLACK : Constants::Color::WHITE);
        SetText(ItemOrNull(text_achievement_number, i), color + std::to_string(i + 1) + "</color>");
        SetText(ItemOrNull(text_achievement_percent, i),
                color + std::to_string(percent) + "%</color>");
        SetText(ItemOrNull(text_achievement_title, i),
                color + std::string(texts[std::size_t(2 * i)]) + "</color>");
        SetText(ItemOrNull(text_achievement_description, i),
                color + std::string(texts[std::size_t(2 * i + 1)]) + "</color>");
    }
    const std::string count =
        std::to_string(_count_achievements) + "/" + std::to_string(Ach::COUNT);
    SetText(text_button_map_achievements, count);
    SetText(text_achievements, count);
}

void ManagerMenu::OnClickMapAchievements() {
    PlayClick();
    Open(Constants::Menu::ACHIEVEMENTS);
}

void ManagerMenu::OnClickAchievementsClose() {
    PlayClick();
    Close(Constants::Menu::ACHIEVEMENTS, Constants::Menu::MAP);
}

}  // namespace tt
