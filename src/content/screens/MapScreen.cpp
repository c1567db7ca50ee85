#include "content/screens/MapScreen.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/screens/DialogWindow.h"
#include "content/screens/GamePictures.h"
#include "content/screens/ScreenWidgets.h"
#include "game/data/Constants.h"
#include "game/ui/ManagerMenu.h"
#include "game/ui/Texts.h"
#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace tt {

namespace {

using Sprites = ManagerMenu::Sprites;

// [SECTION] Layout, in reference units from the screen's centre (y up). Everything fits the
// 288 units of height of a 20:9 phone.
constexpr Vec2 TITLE_POSITION{0, 122};
constexpr Vec2 TITLE_SIZE{300, 28};
constexpr Vec2 LEVEL_POSITION{0, 97};
constexpr Vec2 LEVEL_SIZE{420, 22};
constexpr Vec2 CLOSE_POSITION{-262, 120};
constexpr Vec2 ACHIEVEMENTS_POSITION{262, 120};
constexpr Vec2 CORNER_BUTTON_SIZE{100, 32};
constexpr Vec2 MAP_POSITION{-100, -24};
constexpr Vec2 MAP_SIZE{410, 190};
constexpr float COLUMN_X = 215;
constexpr float ROW_A_Y = 44;
constexpr float ROW_B_Y = -18;
constexpr Vec2 DRIVER_SIZE{190, 56};
constexpr float CAR_STEP = 64;
constexpr Vec2 CAR_SIZE{60, 56};
constexpr Vec2 DRIVE_POSITION{COLUMN_X, -96};
constexpr Vec2 DRIVE_SIZE{190, 46};
constexpr Vec2 POINT_SIZE{10, 10};
constexpr Vec2 MARK_SIZE{76, 34};  // the pin's tip at the bottom centre, on the point
constexpr Vec2 TOWN_LABEL_SIZE{96, 14};
constexpr float TITLE_TEXT = 22;
constexpr float LEVEL_TEXT = 16;
constexpr float TOWN_TEXT = 10;
constexpr float CAR_NAME_TEXT = 15;
constexpr float CAPTION_TEXT = 11;  // "Driver A" over the car's name
// A driver's row unfolds where the finger just tapped: its cars take no press for as long as
// a double tap lasts, so that the second tap picks no car.
constexpr double DOUBLE_TAP_TIME = 0.4;  // seconds
constexpr float DRIVE_TEXT = 22;

// [SECTION] The route on the ground: towns at their real places, degrees east and north.
struct Place {
    float lon, lat;
};
constexpr std::array<Place, 10> TOWNS = {{
    {36.63f, 45.335f},   // Port (the ferry)
    {36.468f, 45.357f},  // Kerch
    {35.773f, 45.170f},  // Leninskoye
    {35.382f, 45.031f},  // Feodosia
    {34.975f, 44.850f},  // Sudak
    {34.410f, 44.676f},  // Alushta
    {34.166f, 44.495f},  // Yalta
    {33.525f, 44.616f},  // Sevastopol
    {33.860f, 44.755f},  // Bakhchysarai
    {34.102f, 44.952f},  // Simferopol
}};
// Where each town's name sits, from its point, in map units (y up). Never above a point:
// the drivers' pins stand there.
constexpr std::array<Vec2, 10> TOWN_LABELS = {{
    {4, -12},    // Port: below, out of Kerch's way
    {-14, -12},  // Kerch: below
    {24, -10},   // Leninskoye: below, right of the route
    {20, -10},   // Feodosia: below, off the route
    {0, -12},
    {28, -4},
    {26, -3},  // Yalta: beside, inside the map
    {0, -12},
    {-34, 6},
    {30, -10},  // Simferopol: below right, clear of the route
}};

// The shown part of the peninsula and its scale; east-west degrees shrink by cos(45°).
constexpr float LON_WEST = 33.25f;
constexpr float LAT_NORTH = 45.58f;
constexpr float COS_LAT = 0.7071f;
constexpr float UNITS_PER_DEGREE = MAP_SIZE.x / (3.6f * COS_LAT);

// Picture coordinates of a place (y down, as pictures are drawn).
Vec2 OnPicture(Place p) {
    return {(p.lon - LON_WEST) * COS_LAT * UNITS_PER_DEGREE,
            (LAT_NORTH - p.lat) * UNITS_PER_DEGREE};
}

// Anchored position of a place on the map widget, from its centre (y up).
Vec2 OnMap(Place p) {
    const Vec2 q = OnPicture(p);
    return {q.x - MAP_SIZE.x / 2, MAP_SIZE.y / 2 - q.y};
}

// The coast of the shown part, clockwise from the western cut; the cut edges run along the
// picture's border.
constexpr Place COAST[] = {
    {33.25f, 45.58f}, {34.90f, 45.58f}, {35.10f, 45.45f}, {35.35f, 45.32f}, {35.55f, 45.33f},
    {35.80f, 45.42f}, {36.10f, 45.47f}, {36.40f, 45.45f}, {36.58f, 45.42f}, {36.65f, 45.37f},
    {36.64f, 45.32f}, {36.52f, 45.31f}, {36.47f, 45.28f}, {36.52f, 45.18f}, {36.50f, 45.07f},
    {36.42f, 45.04f}, {36.20f, 45.02f}, {35.95f, 45.02f}, {35.82f, 45.00f}, {35.62f, 45.07f},
    {35.45f, 45.09f}, {35.40f, 45.03f}, {35.38f, 44.99f}, {35.25f, 44.94f}, {35.10f, 44.88f},
    {35.08f, 44.81f}, {34.97f, 44.83f}, {34.78f, 44.77f}, {34.55f, 44.71f}, {34.42f, 44.66f},
    {34.33f, 44.58f}, {34.28f, 44.53f}, {34.17f, 44.48f}, {33.95f, 44.43f}, {33.78f, 44.425f},
    {33.62f, 44.47f}, {33.60f, 44.49f}, {33.48f, 44.50f}, {33.37f, 44.57f}, {33.50f, 44.62f},
    {33.55f, 44.72f}, {33.57f, 44.85f}, {33.58f, 44.95f}, {33.55f, 45.05f}, {33.45f, 45.15f},
    {33.37f, 45.19f}, {33.25f, 45.20f},
};

const Vec4 SEA = Rgb(0x1B4468);
const Vec4 SEA_LIGHT = Rgb(0x24557F);
const Vec4 LAND = Rgb(0x566E45);
const Vec4 SHORE = Rgb(0xC9B98A);
const Vec4 ROUTE_DONE = Rgb(0xF2F2F2);
const Vec4 ROUTE_NEXT = Rgb(0xFF9900);  // as the level line's route
const Vec4 ROUTE_AHEAD = Rgb(0x2A2F38, 0.85f);
const Vec4 POINT_AHEAD = Rgb(0x2A2F38);
const Vec4 POINT_REACHED = Rgb(0xFFFFFF);
const Vec4 PIN_CURRENT = Rgb(0xFF9900);
const Vec4 PIN_OTHER = Rgb(0x5A6472);
const Vec4 PIN_SECRET = Rgb(0x7B4FC0);
const Vec4 PIN_EDGE = Rgb(0x14181E);
const Vec4 PLATE = ScreenStyle::BUTTON;
const Vec4 PLATE_SELECTED = Rgb(0x3D86DB);
const Vec4 GLOW = Rgb(0xFFD24A);
const Vec4 DRIVE = Rgb(0x2E9E57);

std::shared_ptr<Sprite> Make(Picture p) {
    return Sprite::FromPicture(std::move(p));
}

std::vector<Vec2> CoastPoints() {
    std::vector<Vec2> points;
    for (const Place& p : COAST) points.push_back(OnPicture(p));
    return points;
}

// The sea, a lighter band along the shore and the land.
std::shared_ptr<Sprite> Ground() {
    Picture p(MAP_SIZE.x, MAP_SIZE.y);
    const std::vector<Vec2> coast = CoastPoints();
    // The shore without the two cut edges (the first and the closing one), kept off the border.
    const std::vector<Vec2> shore(coast.begin() + 2, coast.end() - 1);
    p.FillRect({0, 0}, MAP_SIZE, SEA)
        .StrokePolyline(shore, 9, SEA_LIGHT)
        .FillPolygon(coast, LAND)
        .StrokePolyline(shore, 1.5f, SHORE)
        .StrokeRect({0.5f, 0.5f}, MAP_SIZE - Vec2(0.5f), 1, ScreenStyle::FRAME);
    return Make(std::move(p));
}

// The route with levels before `next` done, level `next` to drive and the rest ahead.
std::shared_ptr<Sprite> Road(int next) {
    Picture p(MAP_SIZE.x, MAP_SIZE.y);
    for (int i = 0; i + 1 < int(TOWNS.size()); ++i) {
        const Vec2 a = OnPicture(TOWNS[std::size_t(i)]), b = OnPicture(TOWNS[std::size_t(i + 1)]);
        const Vec4 color = i < next ? ROUTE_DONE : i == next ? ROUTE_NEXT : ROUTE_AHEAD;
        p.Line(a, b, i == next ? 4.0f : 3.0f, color);
    }
    return Make(std::move(p));
}

std::shared_ptr<Sprite> Point(bool reached) {
    Picture p(POINT_SIZE.x, POINT_SIZE.y);
    const Vec2 c = POINT_SIZE / 2.0f;
    p.FillCircle(c, 4.6f, PIN_EDGE).FillCircle(c, 3.2f, reached ? POINT_REACHED : POINT_AHEAD);
    return Make(std::move(p));
}

// A pin: a rounded bubble centred at x with its tail down to the point (bottom centre).
void Pin(Picture& p, float x, Vec4 color) {
    constexpr float W = 26, H = 20;
    const Vec2 tip{MARK_SIZE.x / 2, MARK_SIZE.y};
    const Vec2 min{x - W / 2, 2}, max{x + W / 2, 2 + H};
    p.FillPolygon({{x - 5, max.y - 2}, {x + 5, max.y - 2}, tip}, PIN_EDGE);
    p.FillRoundedRect(min - Vec2(1.2f), max + Vec2(1.2f), 6, PIN_EDGE);
    p.FillRoundedRect(min, max, 5, color);
    p.FillPolygon({{x - 3.6f, max.y - 0.5f}, {x + 3.6f, max.y - 0.5f}, tip + Vec2(0, -1.6f)},
                  color);
}

constexpr float PIN_CENTRE = MARK_SIZE.x / 2;
constexpr float PIN_SIDE = 22;  // a shared pin moves this far aside

// One mark: the car in its driver's pin; side -1 left of the point, +1 right, 0 on it.
std::shared_ptr<Sprite> Mark(int kind, bool current, float side) {
    Picture p(MARK_SIZE.x, MARK_SIZE.y);
    const float x = PIN_CENTRE + side * PIN_SIDE;
    Pin(p, x, current ? PIN_CURRENT : PIN_OTHER);
    if (auto car = GamePictures::Car(kind)) p.Append(*car->picture(), {x - 12, 6}, {x + 12, 16});
    return Make(std::move(p));
}

// The marks of a kind. Cars of driver A stand left of a shared point and B's right; a hidden
// car has both, for whichever driver's slot holds it.
Sprites Marks(int kind) {
    const bool sideA = kind == Constants::Auto::LADA_2107 || kind == Constants::Auto::LADA_SAMARA ||
                       kind == Constants::Auto::GAZELLE;
    const float side = sideA ? -1.0f : 1.0f;
    Sprites set = {Mark(kind, true, 0), Mark(kind, false, 0), Mark(kind, true, side),
                   Mark(kind, false, side)};
    if (kind == Constants::Auto::GAZELLE || kind == Constants::Auto::G_CLASS) {
        set.push_back(Mark(kind, true, -side));
        set.push_back(Mark(kind, false, -side));
    }
    return set;
}

// A hidden car still waiting at its town: a question mark in its own pin.
std::shared_ptr<Sprite> SecretMark() {
    Picture p(MARK_SIZE.x, MARK_SIZE.y);
    const float x = PIN_CENTRE;
    Pin(p, x, PIN_SECRET);
    Path q;
    q.ArcTo({x, 9.5f}, 3.4f, PI, 2.5f * PI).LineTo({x, 14.2f});
    p.StrokePath(q, 2, Rgb(0xFFFFFF)).FillCircle({x, 17.6f}, 1.3f, Rgb(0xFFFFFF));
    return Make(std::move(p));
}

// A car picture: 0 plain, 1 selected, on a warm glow.
Sprites CarPictures(int kind) {
    Sprites set;
    for (bool selected : {false, true}) {
        Picture p(56, 26);
        if (selected) p.FillRoundedRect({2, 22.5f}, {54, 25.5f}, 1.5f, GLOW);  // a lit road
        if (auto car = GamePictures::Car(kind)) p.Append(*car->picture(), {4, 3}, {52, 23});
        set.push_back(Make(std::move(p)));
    }
    return set;
}

// Button backgrounds made of straight edges only, so that any button's shape can stretch them.
Sprites ButtonPlates() {
    constexpr float W = 120, H = 56, RIM = 2.5f;
    Picture normal(W, H);
    normal.FillRect({0, 0}, {W, H}, PLATE).FillRect({0, H - RIM}, {W, H}, Rgb(0x1F4F8C));
    Picture selected(W, H);
    selected.FillRect({0, 0}, {W, H}, ScreenStyle::FRAME)
        .FillRect({RIM, RIM}, {W - RIM, H - RIM}, PLATE_SELECTED);
    return {Make(std::move(normal)), Make(std::move(selected))};
}

// A small cup for the achievements button.
std::shared_ptr<Sprite> Cup() {
    Picture p(20, 20);
    const Vec4 gold = Rgb(0xF2C14E);
    p.FillPolygon({{4, 2}, {16, 2}, {15, 9}, {10, 13}, {5, 9}}, gold)
        .StrokeCircle({4, 6}, 3, 1.5f, gold)
        .StrokeCircle({16, 6}, 3, 1.5f, gold)
        .FillRect({9, 12}, {11, 16}, gold)
        .FillRect({5, 16}, {15, 19}, gold);
    return Make(std::move(p));
}

Image& PictureImage(Scene& scene, GameObject& parent, const std::string& name, Vec2 anchor,
                    Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    auto& image = Widget(scene, parent, name, anchor, position, size, pivot).AddComponent<Image>();
    image.raycastTarget = false;
    image.preserveAspect = true;
    return image;
}

// A chooser button with a picture plate; its picture is named imageName.
Button& CarButton(Scene& scene, GameObject& parent, const std::string& name,
                  const std::string& imageName, Vec2 position, Vec2 size, ManagerMenu& menu,
                  MenuHandler click, Ref<Image>& image) {
    Button& button = MenuButton(scene, parent, name, name + "_label", "", {0.5f, 0.5f}, position,
                                size, menu, click);
    Image* plate = button.gameObject().GetComponent<Image>();
    plate->color = Rgb(0xFFFFFF);
    plate->cornerRadius = 0;
    plate->sprite = menu.sprites_button_auto[0];
    image =
        &PictureImage(scene, button.gameObject(), imageName, {0.5f, 0.5f}, {0, 0}, size - Vec2(8));
    return button;
}

// The picture sets the menu switches between: the route per level, the town points, each
// car's pictures and marks, the car buttons' plates.
void MakeMapPictures(ManagerMenu& menu) {
    using namespace ScreenStyle;
    for (int level = 0; level < Constants::Level::COUNT; ++level)
        menu.sprites_road.push_back(Road(level));
    menu.sprites_point = {Point(false), Point(true)};
    Sprites* autos[] = {&menu.sprites_auto_a, &menu.sprites_auto_b, &menu.sprites_auto_c,
                        &menu.sprites_auto_d, &menu.sprites_auto_e, &menu.sprites_auto_f};
    Sprites* marks[] = {&menu.sprites_mark_a, &menu.sprites_mark_b, &menu.sprites_mark_c,
                        &menu.sprites_mark_d, &menu.sprites_mark_e, &menu.sprites_mark_f};
    for (int kind = 0; kind < 6; ++kind) {
        *autos[kind] = CarPictures(kind);
        *marks[kind] = Marks(kind);
    }
    menu.sprites_button_auto = ButtonPlates();
}

// The title, the level line and the corner buttons.
void BuildMapHeader(Scene& scene, GameObject& canvas, ManagerMenu& menu) {
    using namespace ScreenStyle;
    const Vec2 centre{0.5f, 0.5f};
    Text& title = Label(Widget(scene, canvas, "text_title_map", centre, TITLE_POSITION, TITLE_SIZE),
                        TITLE_TEXT, HEADING);
    title.wrap = false;
    title.SetText("Map");
    menu.text_title_map = &title;
    Text& level =
        Label(Widget(scene, canvas, "text_level", centre, LEVEL_POSITION, LEVEL_SIZE), LEVEL_TEXT);
    level.wrap = false;
    menu.text_level = &level;

    Text* label = nullptr;
    MenuButton(scene, canvas, "button_map_close", "text_button_map_close", "Close", centre,
               CLOSE_POSITION, CORNER_BUTTON_SIZE, menu, &ManagerMenu::OnClickMapClose, &label);
    menu.text_button_map_close = label;
    Button& achievements =
        MenuButton(scene, canvas, "button_map_achievements", "text_button_map_achievements", "",
                   centre, ACHIEVEMENTS_POSITION, CORNER_BUTTON_SIZE, menu,
                   &ManagerMenu::OnClickMapAchievements, &label);
    menu.text_button_map_achievements = label;
    label->gameObject().GetComponent<RectTransform>()->anchoredPosition = {12, 0};
    PictureImage(scene, achievements.gameObject(), "image_map_achievements", {0, 0.5f}, {20, 0},
                 {20, 20})
        .sprite = Cup();
}

// The map: ground, route, towns, then the hidden-car markers and the drivers' marks on top.
void BuildRouteMap(Scene& scene, GameObject& canvas, ManagerMenu& menu) {
    using namespace ScreenStyle;
    const Vec2 centre{0.5f, 0.5f};
    using A = Constants::Auto;
    GameObject& map = Widget(scene, canvas, "image_map", centre, MAP_POSITION, MAP_SIZE);
    auto& ground = map.AddComponent<Image>();
    ground.sprite = Ground();
    menu.image_road = &PictureImage(scene, map, "image_road", centre, {0, 0}, MAP_SIZE);
    for (int i = 0; i < int(TOWNS.size()); ++i) {
        const Vec2 at = OnMap(TOWNS[std::size_t(i)]);
        menu.images_point.push_back(
            &PictureImage(scene, map, "image_point_" + std::to_string(i), centre, at, POINT_SIZE));
        Text& town = Label(Widget(scene, map, "text_point_" + std::to_string(i), centre,
                                  at + TOWN_LABELS[std::size_t(i)], TOWN_LABEL_SIZE),
                           TOWN_TEXT);
        town.wrap = false;
        menu.texts_point.push_back(&town);
    }
    const Vec2 tip{0.5f, 0.0f};
    const std::shared_ptr<Sprite> secret = SecretMark();
    Image& secretA = PictureImage(scene, map, "image_mark_secret_a", centre,
                                  OnMap(TOWNS[A::INDEX_SECRET_A]), MARK_SIZE, tip);
    secretA.sprite = secret;
    menu.image_mark_secret_a = &secretA;
    Image& secretB = PictureImage(scene, map, "image_mark_secret_b", centre,
                                  OnMap(TOWNS[A::INDEX_SECRET_B]), MARK_SIZE, tip);
    secretB.sprite = secret;
    menu.image_mark_secret_b = &secretB;
    menu.image_mark_b =
        &PictureImage(scene, map, "image_mark_b", centre, OnMap(TOWNS[0]), MARK_SIZE, tip);
    menu.image_mark_a =
        &PictureImage(scene, map, "image_mark_a", centre, OnMap(TOWNS[0]), MARK_SIZE, tip);
}

// The chooser: each driver's button, and in its place when opened, that driver's cars.
void BuildDriverButtons(Scene& scene, GameObject& canvas, ManagerMenu& menu) {
    using namespace ScreenStyle;
    const Vec2 centre{0.5f, 0.5f};
    struct Driver {
        const char* button;
        const char* name;
        const char* caption;
        Ref<Text>* caption_text;
        std::string_view caption_words;
        const char* image;
        float y;
        Ref<Button>* field;
        Ref<Text>* text;
        Ref<Image>* picture;
        MenuHandler click;
    };
    for (const Driver& d :
         {Driver{"button_auto_a", "text_button_auto_a", "text_caption_auto_a",
                 &menu.text_caption_auto_a, Texts::TEXT_DRIVER_A[0], "image_auto_a", ROW_A_Y,
                 &menu.button_auto_a, &menu.text_button_auto_a, &menu.image_auto_a,
                 &ManagerMenu::OnClickMapAutoA},
          Driver{"button_auto_b", "text_button_auto_b", "text_caption_auto_b",
                 &menu.text_caption_auto_b, Texts::TEXT_DRIVER_B[0], "image_auto_b", ROW_B_Y,
                 &menu.button_auto_b, &menu.text_button_auto_b, &menu.image_auto_b,
                 &ManagerMenu::OnClickMapAutoB}}) {
        Button& button = CarButton(scene, canvas, d.button, d.image, {COLUMN_X, d.y}, DRIVER_SIZE,
                                   menu, d.click, *d.picture);
        *d.field = &button;
        RectTransform* picture = (*d.picture)->gameObject().GetComponent<RectTransform>();
        picture->anchoredPosition = {-DRIVER_SIZE.x / 2 + 42, 0};
        picture->sizeDelta = {76, 40};
        Text& name = Label(Widget(scene, button.gameObject(), d.name, centre, {40, -7}, {104, 30}),
                           CAR_NAME_TEXT, TEXT, TextAnchor::MiddleCenter);
        *d.text = &name;
        Text& caption =
            Label(Widget(scene, button.gameObject(), d.caption, centre, {40, 16}, {104, 16}),
                  CAPTION_TEXT, QUIET, TextAnchor::MiddleCenter);
        caption.wrap = false;
        caption.SetText(std::string(d.caption_words));
        *d.caption_text = &caption;
    }
}

// The six car tiles, hidden until their driver's button opens their row.
void BuildCarTiles(Scene& scene, GameObject& canvas, ManagerMenu& menu) {
    using namespace ScreenStyle;
    struct Car {
        int slot;  // 1..6
        Ref<Button>* field;
        Ref<Image>* picture;
        MenuHandler click;
    };
    for (const Car& c :
         {Car{1, &menu.button_auto_1, &menu.image_auto_1, &ManagerMenu::OnClickMapAuto1},
          Car{2, &menu.button_auto_2, &menu.image_auto_2, &ManagerMenu::OnClickMapAuto2},
          Car{3, &menu.button_auto_3, &menu.image_auto_3, &ManagerMenu::OnClickMapAuto3},
          Car{4, &menu.button_auto_4, &menu.image_auto_4, &ManagerMenu::OnClickMapAuto4},
          Car{5, &menu.button_auto_5, &menu.image_auto_5, &ManagerMenu::OnClickMapAuto5},
          Car{6, &menu.button_auto_6, &menu.image_auto_6, &ManagerMenu::OnClickMapAuto6}}) {
        const int column = (c.slot - 1) % 3;
        const float y = c.slot <= 3 ? ROW_A_Y : ROW_B_Y;
        const std::string n = std::to_string(c.slot);
        Button& button = CarButton(scene, canvas, "button_auto_" + n, "image_auto_" + n,
                                   {COLUMN_X + CAR_STEP * float(column - 1), y}, CAR_SIZE, menu,
                                   c.click, *c.picture);
        *c.field = &button;
        button.gameObject().SetActive(false);  // rows open on their driver's button
        if (c.slot == 3 || c.slot == 6) {
            Text& unknown =
                Label(Fill(scene, button.gameObject(),
                           c.slot == 3 ? "text_button_secret_a" : "text_button_secret_b"),
                      26, QUIET);
            unknown.SetText("?");
            (c.slot == 3 ? menu.text_button_secret_a : menu.text_button_secret_b) = &unknown;
        }
    }
}

// A row that just opened ignores presses for a moment, so a double tap on a driver's button
// does not pick the car that unfolds under the finger.
void GuardOpenedRows(Scene& scene, ManagerMenu& menu) {
    using namespace ScreenStyle;
    for (const auto& [driver, row] :
         {std::pair{menu.button_auto_a,
                    std::array{menu.button_auto_1, menu.button_auto_2, menu.button_auto_3}},
          std::pair{menu.button_auto_b,
                    std::array{menu.button_auto_4, menu.button_auto_5, menu.button_auto_6}}}) {
        Scene* at = &scene;
        const auto cars = row;  // a copy: a lambda cannot capture a structured binding everywhere
        driver->onClick.AddListener([at, cars] {
            for (const Ref<Button>& car : cars)
                if (car) car->pressableFrom = at->time.unscaledTime + DOUBLE_TAP_TIME;
        });
    }
}

// Go!: the map's default button.
void BuildDriveButton(Scene& scene, GameObject& canvas, ManagerMenu& menu) {
    using namespace ScreenStyle;
    const Vec2 centre{0.5f, 0.5f};
    Text* drive = nullptr;
    Button& go =
        MenuButton(scene, canvas, "button_map_drive", "text_button_map_drive", "Go!", centre,
                   DRIVE_POSITION, DRIVE_SIZE, menu, &ManagerMenu::OnClickMapDrive, &drive);
    go.gameObject().GetComponent<Image>()->color = DRIVE;
    SetDefaultButton(go);
    drive->fontSize = DRIVE_TEXT;
    menu.text_button_map_drive = drive;
}

}  // namespace

void BuildMapScreen(Scene& scene, GameObject& canvas, ManagerMenu& menu) {
    // Opaque: the driving screen stays on beneath the map after a level.
    Fill(scene, canvas, "image_map_background").AddComponent<Image>().color = Rgb(0x10151D);
    MakeMapPictures(menu);
    BuildMapHeader(scene, canvas, menu);
    BuildRouteMap(scene, canvas, menu);
    BuildDriverButtons(scene, canvas, menu);
    BuildCarTiles(scene, canvas, menu);
    GuardOpenedRows(scene, menu);
    BuildDriveButton(scene, canvas, menu);
}

}  // namespace tt
