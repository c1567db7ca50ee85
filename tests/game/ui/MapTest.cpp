// The route map, the car chooser, the time screen and the achievements list, on the screens as
// the content builds them, pressed through the UI system.
#include <gtest/gtest.h>

#include <string>

#include "content/screens/MenuScreens.h"
#include "game/data/Constants.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace tt {
namespace {

using M = Constants::Menu;
using A = Constants::Auto;

// The map open as the main menu's Start leaves it.
struct MapScreen : MenuScreens {
    MapScreen() {
        menu.InitMenu();
        OpenMap();
    }
    // Tests that write the settings directly call this again, so that the cars, the map and the
    // achievements are drawn from the new values.
    void OpenMap() {
        menu.SetAuto();
        menu.SetMap();
        menu.SetAchievements();
        menu.canvas_map->SetActive(true);
    }
    bool Shown(const char* name) { return Named(name).activeSelf(); }
    // A missing picture gives null, so a comparison with a real sprite fails as an ordinary
    // expectation instead of dereferencing an empty reference.
    const Sprite* SpriteOf(const Ref<Image>& image) {
        return image ? image->sprite.get() : nullptr;
    }
    // The picture is the Image on the button's own object; the button and that Image must both
    // exist, as neither is checked.
    const Sprite* Background(const Ref<Button>& button) {
        return button->gameObject().GetComponent<Image>()->sprite.get();
    }
    // Later siblings are drawn over earlier ones, so the larger index is the mark on top. The
    // comparison means something only between children of one parent.
    int Sibling(const Ref<Image>& image) {
        return image->gameObject().GetComponent<RectTransform>()->GetSiblingIndex();
    }
    Vec2 Position(const Ref<Image>& image) {
        return image->gameObject().GetComponent<RectTransform>()->anchoredPosition;
    }
};

TEST(Map, AFreshGame) {
    MapScreen s;
    ManagerMenu& m = s.menu;
    EXPECT_EQ(m.text_level->text(), "Level 1: <color=#FF9900>Port-Kerch</color>");
    EXPECT_EQ(m.text_button_auto_a->text(), "LADA 2107");
    EXPECT_EQ(m.text_button_auto_b->text(), "LADA Priora");
    // In the car sets variant 1 is the selected picture and variant 0 the plain one; the button
    // backgrounds below use the same order.
    EXPECT_EQ(s.SpriteOf(m.image_auto_a), m.sprites_auto_a[1].get()) << "driver A selected";
    EXPECT_EQ(s.SpriteOf(m.image_auto_b), m.sprites_auto_b[0].get());
    EXPECT_EQ(s.Background(m.button_auto_a), m.sprites_button_auto[1].get());
    EXPECT_EQ(s.Background(m.button_auto_b), m.sprites_button_auto[0].get());
    EXPECT_EQ(s.SpriteOf(m.image_road), m.sprites_road[0].get());
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(s.SpriteOf(m.images_point[i]), m.sprites_point[i == 0 ? 1 : 0].get()) << i;
    // Both at Port, side by side, A's mark on top.
    EXPECT_EQ(s.SpriteOf(m.image_mark_a), m.sprites_mark_a[2].get());
    EXPECT_EQ(s.SpriteOf(m.image_mark_b), m.sprites_mark_b[3].get());
    EXPECT_GT(s.Sibling(m.image_mark_a), s.Sibling(m.image_mark_b));
    EXPECT_EQ(s.Position(m.image_mark_a), s.Position(m.images_point[0]));
    EXPECT_EQ(s.Position(m.image_mark_secret_a), s.Position(m.images_point[A::INDEX_SECRET_A]));
    EXPECT_EQ(s.Position(m.image_mark_secret_b), s.Position(m.images_point[A::INDEX_SECRET_B]));
    EXPECT_TRUE(m.image_mark_secret_a->gameObject().activeSelf());
    EXPECT_TRUE(m.image_mark_secret_b->gameObject().activeSelf());
    for (const char* label : {"text_button_secret_a", "text_button_secret_b"})
        EXPECT_TRUE(s.Shown(label)) << label;
    for (const char* image : {"image_auto_3", "image_auto_6"}) EXPECT_FALSE(s.Shown(image));
    EXPECT_EQ(m.image_display_auto->sprite, m.sprites_display_auto[0]);

    // Writing the field is followed by SetLanguage and then SetMap, in that order, so that the
    // level line is composed when the new language is already in force.
    s.prefs.language = Constants::Language::RUS;
    m.SetLanguage();
    m.SetMap();
    EXPECT_EQ(m.text_level->text(), "Уровень 1: <color=#FF9900>Порт-Керчь</color>");
    EXPECT_EQ(m.texts_point[0]->text(), "Порт");
    EXPECT_EQ(m.texts_point[9]->text(), "Симферополь");
    EXPECT_EQ(m.text_title_map->text(), "Карта");
    EXPECT_EQ(m.text_button_map_drive->text(), "Поехали!");
}

// Choosing a car of the other driver makes that driver current; the car that was current
// becomes the other driver's, so the other driver's earlier choice is forgotten.
TEST(Map, ACarChoosesItsDriver) {
    MapScreen s;
    ManagerMenu& m = s.menu;
    // Levels are kept per driver, A at 0 and B at 1, and count from 0. Driver A is still current
    // here, so this 4 appears as "Level 5" only after one of B's cars has been chosen.
    s.prefs.level[1] = 4;
    const int state = m.state();
    // Tapping a driver's button replaces it with the row of that driver's three cars; the other
    // driver's button stays, which is how the rows are switched further down.
    s.Tap("button_auto_b");
    EXPECT_FALSE(s.Shown("button_auto_b"));
    EXPECT_TRUE(s.Shown("button_auto_a"));
    for (const char* b : {"button_auto_4", "button_auto_5", "button_auto_6"})
        EXPECT_TRUE(s.Shown(b));
    for (const char* b : {"button_auto_1", "button_auto_2", "button_auto_3"})
        EXPECT_FALSE(s.Shown(b));
    EXPECT_EQ(s.Background(m.button_auto_4), m.sprites_button_auto[0].get())
        << "driver A's car is current: nothing selected in B's row";

    s.scene.time.unscaledTime += 1.0;  // past a double tap's second press
    s.Tap("button_auto_5");
    // Despite their names, auto_a holds the car of the current driver and auto_b the car of the
    // other one; auto_ tells which driver is current. Choosing B's 4X4 therefore puts it in auto_a
    // and moves A's 2107 to auto_b, and B's earlier Priora is dropped.
    EXPECT_EQ(s.prefs.auto_, 1);
    EXPECT_EQ(s.prefs.auto_a, A::LADA_4X4);
    EXPECT_EQ(s.prefs.auto_b, A::LADA_2107);
    // The default of -9 matches none of the expected values, so a key that was never written fails
    // the check.
    EXPECT_EQ(s.store.GetInt("auto", -9), 1);
    EXPECT_EQ(s.store.GetInt("auto_a", -9), A::LADA_4X4);
    EXPECT_EQ(s.store.GetInt("auto_b", -9), A::LADA_2107);
    EXPECT_TRUE(s.Shown("button_auto_b")) << "the row closes";
    EXPECT_FALSE(s.Shown("button_auto_5"));
    EXPECT_EQ(m.text_button_auto_a->text(), "LADA 2107");
    EXPECT_EQ(m.text_button_auto_b->text(), "LADA 4X4");
    EXPECT_EQ(s.SpriteOf(m.image_auto_b), m.sprites_auto_d[1].get());
    EXPECT_EQ(s.SpriteOf(m.image_auto_a), m.sprites_auto_a[0].get());
    EXPECT_EQ(m.text_level->text(), "Level 5: <color=#FF9900>Sudak-Alushta</color>");
    // Points up to and including the current driver's level are lit: with level 4, point 4 is lit
    // and point 5 is not.
    EXPECT_EQ(s.SpriteOf(m.images_point[4]), m.sprites_point[1].get());
    EXPECT_EQ(s.SpriteOf(m.images_point[5]), m.sprites_point[0].get());
    EXPECT_GT(s.Sibling(m.image_mark_b), s.Sibling(m.image_mark_a)) << "B's mark on top";
    EXPECT_EQ(m.image_display_auto->sprite, m.sprites_display_auto[A::LADA_4X4]);

    // Reopening B's row selects the current car; back to A with its other car.
    s.Tap("button_auto_b");
    EXPECT_EQ(s.Background(m.button_auto_5), m.sprites_button_auto[1].get());
    EXPECT_EQ(s.SpriteOf(m.image_auto_5), m.sprites_auto_d[1].get());
    s.Tap("button_auto_a");  // switches rows
    EXPECT_TRUE(s.Shown("button_auto_1"));
    EXPECT_FALSE(s.Shown("button_auto_4"));
    s.scene.time.unscaledTime += 1.0;
    s.Tap("button_auto_2");
    // The same exchange in the other direction: the 4X4 that was current moves to auto_b, the
    // Samara takes auto_a, and the 2107 is forgotten.
    EXPECT_EQ(s.prefs.auto_, 0);
    EXPECT_EQ(s.prefs.auto_a, A::LADA_SAMARA);
    EXPECT_EQ(s.prefs.auto_b, A::LADA_4X4) << "B keeps the 4X4";
    EXPECT_EQ(m.text_button_auto_a->text(), "LADA 2108");
    EXPECT_EQ(m.state(), state) << "car choices stay on the map";
}

// Buttons 3 and 6 hold the hidden cars: locked while their slot is empty, then the car found.
TEST(Map, AHiddenCarIsLockedUntilFound) {
    // The member pointers let one body check both slots: fill is the setter of the slot, picture
    // the image on its button, and set the sprites expected for the car found.
    struct Case {
        const char *row, *button, *label, *image;
        int driver, kind;
        void (ManagerPrefs::*fill)(int);
        Ref<Image> ManagerMenu::*picture;
        ManagerMenu::Sprites ManagerMenu::*set;
    };
    // The third case puts the G-Class into A's slot, where the first had the Gazelle. The same
    // button must then show the other set, so the picture depends on the car in the slot and not
    // on the button.
    for (const Case& c : {Case{"button_auto_a", "button_auto_3", "text_button_secret_a",
                               "image_auto_3", 0, A::GAZELLE, &ManagerPrefs::SetSecretA,
                               &ManagerMenu::image_auto_3, &ManagerMenu::sprites_auto_e},
                          Case{"button_auto_b", "button_auto_6", "text_button_secret_b",
                               "image_auto_6", 1, A::G_CLASS, &ManagerPrefs::SetSecretB,
                               &ManagerMenu::image_auto_6, &ManagerMenu::sprites_auto_f},
                          Case{"button_auto_a", "button_auto_3", "text_button_secret_a",
                               "image_auto_3", 0, A::G_CLASS, &ManagerPrefs::SetSecretA,
                               &ManagerMenu::image_auto_3, &ManagerMenu::sprites_auto_f}}) {
        SCOPED_TRACE(c.button + std::string(" kind ") + std::to_string(c.kind));
        MapScreen s;
        ManagerMenu& m = s.menu;
        s.Tap(c.row);
        s.scene.time.unscaledTime += 1.0;  // past a double tap
        s.Tap(c.button);
        // The tap on a locked car must leave the fresh game's choice as it was: driver A with the
        // 2107, and the Priora as B's car.
        EXPECT_EQ(s.prefs.auto_, 0);
        EXPECT_EQ(s.prefs.auto_a, A::LADA_2107);
        EXPECT_EQ(s.prefs.auto_b, A::LADA_PRIORA);
        EXPECT_TRUE(s.Shown(c.button)) << "the row stays open";
        EXPECT_FALSE(s.Shown(c.row));

        (s.prefs.*c.fill)(c.kind);
        // The row is still open from the locked tap. Drawing the map again must exchange the label
        // for the picture without the row being reopened.
        s.OpenMap();
        EXPECT_FALSE(s.Shown(c.label));
        EXPECT_TRUE(s.Shown(c.image));
        const char* other = c.driver == 0 ? "button_auto_b" : "button_auto_a";
        s.Tap(other);  // the row was left open; through the other row, reopened
        s.Tap(c.row);
        // The car has been found but not chosen yet, so the plain variant is expected; the
        // selected one follows after the tap below.
        EXPECT_EQ(s.SpriteOf(m.*c.picture), (m.*c.set)[0].get());
        s.scene.time.unscaledTime += 1.0;
        s.Tap(c.button);
        EXPECT_EQ(s.prefs.auto_, c.driver);
        // auto_a is right for both drivers, because it holds the current driver's car.
        EXPECT_EQ(s.prefs.auto_a, c.kind);
        s.Tap(c.row);
        EXPECT_EQ(s.SpriteOf(m.*c.picture), (m.*c.set)[1].get()) << "selected";
    }
}

// Which variant of its set each driver's mark shows, and which mark lies on top.
TEST(Map, TheDriversMarks) {
    // The car and other fields are the cars of the current and the other driver; a secret of -1 is
    // an empty slot. Variants of a mark: 0 is current and alone, 1 not current and alone, 2
    // current and sharing its point, 3 not current and sharing. A hidden car sharing a point uses
    // 4 when current and 5 when not. A hidden car's own mark counts as company too, so A at
    // Feodosia gets 2.
    struct Case {
        const char* what;
        int driver, car, other, secretA, secretB, levelA, levelB;
        int markA, markB;  // variants
        bool secretMarkA, secretMarkB;
    };
    for (const Case& c : {
             Case{"A at Feodosia beside the hidden Gazelle", 0, 0, 1, -1, -1, 3, 1, 2, 1, true,
                  true},
             Case{"the Gazelle found: A alone at Feodosia", 0, 0, 1, 4, -1, 3, 1, 0, 1, false,
                  true},
             Case{"B current at Yalta beside the hidden G-Class", 1, 1, 0, -1, -1, 0, 6, 1, 2, true,
                  true},
             Case{"the G-Class in A's slot, together", 0, 5, 1, 5, 4, 7, 7, 4, 3, false, false},
             Case{"the Gazelle in B's slot, B current, together", 1, 4, 0, 5, 4, 7, 7, 3, 4, false,
                  false},
             Case{"the G-Class in A's slot, B current, together", 1, 3, 5, 5, -1, 2, 2, 5, 2, true,
                  false},
         }) {
        SCOPED_TRACE(c.what);
        MapScreen s;
        ManagerMenu& m = s.menu;
        ManagerPrefs& p = s.prefs;
        p.SetSecretA(c.secretA);
        p.SetSecretB(c.secretB);
        p.auto_ = c.driver;
        p.auto_a = c.car;
        p.auto_b = c.other;
        p.level = {c.levelA, c.levelB};
        s.OpenMap();
        // The settings are ordered by current and other driver, the marks by A and B, so the pair
        // is swapped when B is current. In the fifth case car 4 is current for driver 1, which
        // gives carB = 4 and carA = 0.
        const int carA = c.driver == 0 ? c.car : c.other;
        const int carB = c.driver == 0 ? c.other : c.car;
        // Indexed by car number: the set follows the car that is driven, not the driver.
        const ManagerMenu::Sprites* sets[] = {&m.sprites_mark_a, &m.sprites_mark_b,
                                              &m.sprites_mark_c, &m.sprites_mark_d,
                                              &m.sprites_mark_e, &m.sprites_mark_f};
        EXPECT_EQ(s.SpriteOf(m.image_mark_a), (*sets[carA])[c.markA].get());
        EXPECT_EQ(s.SpriteOf(m.image_mark_b), (*sets[carB])[c.markB].get());
        EXPECT_EQ(s.Position(m.image_mark_a), s.Position(m.images_point[c.levelA]));
        EXPECT_EQ(s.Position(m.image_mark_b), s.Position(m.images_point[c.levelB]));
        if (c.driver == 0)
            EXPECT_GT(s.Sibling(m.image_mark_a), s.Sibling(m.image_mark_b));
        else
            EXPECT_GT(s.Sibling(m.image_mark_b), s.Sibling(m.image_mark_a));
        // These marks go with the hidden cars and not with the slots. In the last case the G-Class
        // sits in A's slot, yet it is the second mark that disappears, while the first, the
        // Gazelle's, stays.
        EXPECT_EQ(m.image_mark_secret_a->gameObject().activeSelf(), c.secretMarkA);
        EXPECT_EQ(m.image_mark_secret_b->gameObject().activeSelf(), c.secretMarkB);
        // The lit part of the route belongs to the current driver alone; the other driver's level
        // does not affect it.
        const int p0 = c.driver == 0 ? c.levelA : c.levelB;
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(s.SpriteOf(m.images_point[i]), m.sprites_point[i <= p0 ? 1 : 0].get()) << i;
    }
}

TEST(TimeScreen, TheTextOfASliderValue) {
    struct Case {
        float value;
        const char* text;
    };
    // The value is a fraction of 1440 minutes, with the minutes cut: 0.3 gives 432, which is
    // 07:12. The end of the slider stays at 23:59 and does not wrap to 00:00. As a float, 181/1440
    // is slightly too small, so the product is about 180.99998 and reads 03:00, while 1120/1440
    // does not fall short and reads 18:40.
    for (const Case& c : {Case{0.0f, "00:00"}, Case{0.5f, "12:00"}, Case{0.3f, "07:12"},
                          Case{1.0f, "23:59"}, Case{181.0f / 1440.0f, "03:00"},
                          Case{1120.0f / 1440.0f, "18:40"}, Case{0.99999f, "23:59"}})
        EXPECT_EQ(ManagerMenu::FormatTime(c.value), c.text) << c.value;
}

// The text follows the slider while it is dragged; the value is stored on release only, and
// Close keeps it for the next Drive.
TEST(TimeScreen, TheValueIsStoredOnRelease) {
    MapScreen s;
    ManagerMenu& m = s.menu;
    EXPECT_EQ(m.text_setting_time->text(), "12:00") << "InitMenu: the stored default, noon";
    // Changed after InitMenu has filled the text with noon, so the 06:00 below shows that opening
    // the screen reads the setting anew.
    s.prefs.SetTime(0.25f);
    s.Tap("button_map_drive");
    EXPECT_EQ(m.state(), M::TIME);
    EXPECT_TRUE(m.canvas_time->activeSelf());
    EXPECT_TRUE(m.canvas_map->activeSelf());
    EXPECT_FLOAT_EQ(m.slider_time->value(), 0.25f);
    EXPECT_EQ(m.text_setting_time->text(), "06:00");

    const UiRect track = s.PixelRect("slider_time");
    const float y = track.center().y;
    // The press and the moves use one pointer id, as a single drag. Three quarters of the track is
    // 0.75 * 24 hours, 18:00.
    s.ui.PointerDown(1, track.x + track.width * 0.5f, y);
    s.ui.PointerMove(1, track.x + track.width * 0.75f, y);
    EXPECT_EQ(m.text_setting_time->text(), "18:00");
    EXPECT_FLOAT_EQ(s.prefs.time, 0.25f) << "not stored while dragged";
    EXPECT_FLOAT_EQ(s.store.GetFloat("time"), 0.25f);
    // Past the right end of the track the value stops at 1, and releasing out there must still
    // store it.
    s.ui.PointerMove(1, track.xMax() + 40, y);
    EXPECT_EQ(m.text_setting_time->text(), "23:59");
    s.ui.PointerUp(1, track.xMax() + 40, y);
    EXPECT_FLOAT_EQ(s.prefs.time, 1.0f);
    EXPECT_FLOAT_EQ(s.store.GetFloat("time"), 1.0f);

    s.Tap("button_time_close");
    EXPECT_EQ(m.state(), M::MAP);
    EXPECT_FALSE(m.canvas_time->activeSelf());
    EXPECT_FLOAT_EQ(s.prefs.time, 1.0f);
    // Leaves the slider at 0.1 while the setting is 1, so that reopening the screen has to take
    // the value from the setting.
    m.slider_time->SetValue(0.1f);  // as a drag without release would leave it
    s.Tap("button_map_drive");
    EXPECT_FLOAT_EQ(m.slider_time->value(), 1.0f);
    EXPECT_EQ(m.text_setting_time->text(), "23:59");
}

TEST(AchievementsList, RowsCountAndTheScreen) {
    MapScreen s;
    ManagerMenu& m = s.menu;
    using Ach = Constants::Achievements;
    auto& a = s.prefs.achievements;
    // Seven counters are set but five achievements are earned: Precise stands at 40% and Tourist
    // at 53%. The same 106000 earns Enthusiast, at 106%, because each achievement has its own
    // target.
    a[Ach::INDEX_TRAINEE] = 60;
    a[Ach::INDEX_STUNT] = 5;
    a[Ach::INDEX_PRECISE] = 2;
    a[Ach::INDEX_ENTHUSIAST] = 106000;
    a[Ach::INDEX_TOURIST] = 106000;
    a[Ach::INDEX_ENGINE] = 1;
    a[Ach::INDEX_HAULIER] = 18;
    m.SetAchievements();
    EXPECT_EQ(m.countAchievements(), 5);
    EXPECT_EQ(m.text_button_map_achievements->text(), "5/12");
    EXPECT_EQ(m.text_achievements->text(), "5/12");
    struct Row {
        int i;
        const char *number, *percent, *title;
        bool earned;
    };
    // Indices count from 0 and the printed numbers from 1. Earned rows are written in black and
    // the others in white, and the percentage is not capped at 100.
    for (const Row& r : {
             Row{0, "<color=#000000>1</color>", "<color=#000000>100%</color>",
                 "<color=#000000>Trainee</color>", true},
             Row{4, "<color=#FFFFFF>5</color>", "<color=#FFFFFF>40%</color>",
                 "<color=#FFFFFF>Precise</color>", false},
             Row{6, "<color=#000000>7</color>", "<color=#000000>106%</color>",
                 "<color=#000000>Enthusiast</color>", true},
             Row{7, "<color=#FFFFFF>8</color>", "<color=#FFFFFF>53%</color>",
                 "<color=#FFFFFF>Tourist</color>", false},
             Row{11, "<color=#FFFFFF>12</color>", "<color=#FFFFFF>0%</color>",
                 "<color=#FFFFFF>Road King</color>", false},
         }) {
        SCOPED_TRACE(r.i);
        EXPECT_EQ(m.text_achievement_number[r.i]->text(), r.number);
        EXPECT_EQ(m.text_achievement_percent[r.i]->text(), r.percent);
        EXPECT_EQ(m.text_achievement_title[r.i]->text(), r.title);
        // The flag serves as the index: false picks sprite 0, true sprite 1.
        EXPECT_EQ(s.SpriteOf(m.images_achievement_panel[r.i]),
                  m.sprites_achievement_panel[r.earned].get());
        EXPECT_EQ(s.SpriteOf(m.images_achievement_icon[r.i]),
                  m.sprites_achievement_icon[r.earned].get());
    }
    // The colour tag encloses both lines of the description, line break included.
    EXPECT_EQ(m.text_achievement_description[3]->text(),
              "<color=#000000>Rollover on roof\n5 times</color>");

    s.Tap("button_map_achievements");
    EXPECT_EQ(m.state(), M::ACHIEVEMENTS);
    EXPECT_TRUE(m.canvas_achievements->activeSelf());
    s.Tap("button_achievements_close");
    EXPECT_EQ(m.state(), M::MAP);
    EXPECT_FALSE(m.canvas_achievements->activeSelf());
    // Closing must uncover the map, so its canvas has to be active again or still active by now.
    EXPECT_TRUE(m.canvas_map->activeSelf());
}

}  // namespace
}  // namespace tt
