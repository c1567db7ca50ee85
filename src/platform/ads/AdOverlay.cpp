/*
 * Keeps one widget tree for whichever advert is showing: the first Open builds it, later ones
 * reuse it, and Hide only switches its root off. Tick adds to elapsed_, and Refresh works out the
 * close button, countdown, bar and picture size from that time, rewarded_ and timing_, so no
 * widget keeps timing of its own. Refresh uses the widgets without checking them, so it may run
 * only after Build. Presses go out through the close and click callbacks given to Open, which Hide
 * drops.
 */
#include "platform/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace tt {

namespace {

// Layout in canvas reference units.
constexpr float MARGIN = 12;
constexpr float CLOSE_SIZE = 34;
constexpr float CLOSE_LABEL_WIDTH = 250;  // a finished video's close button, with its words
constexpr float CLOSE_LABEL_INSET = 14;
constexpr float BADGE_WIDTH = 34, BADGE_HEIGHT = 20;
constexpr float COUNTDOWN_SIZE = 34;
constexpr float PROGRESS_HEIGHT = 5;
constexpr float CREATIVE_MARGIN = 8;
constexpr float ZOOM = 0.06f;  // a video slowly closes in on its picture

const Vec4 BACKDROP = Rgb(0x000000);
const Vec4 PLATE = Rgb(0x000000, 0.6f);
const Vec4 MARK = Rgb(0xFFFFFF);
const Vec4 BADGE = Rgb(0xF4C95D);
const Vec4 BADGE_TEXT = Rgb(0x141A24);
const Vec4 PROGRESS = Rgb(0xF4C95D);

// Adds the RectTransform at once, because Rect dereferences the component without a null check.
GameObject& Child(Scene& scene, GameObject& parent, const char* name) {
    GameObject& object = scene.CreateObject(name, &parent.transform());
    object.AddComponent<RectTransform>();
    return object;
}

RectTransform& Rect(GameObject& object) {
    return *object.GetComponent<RectTransform>();
}

// Anchor and pivot are the same point, so the object's own corner sits on the parent's corner and
// offset moves it from there. Offsets from the top or right edge must be negative to bring it
// inside.
void Corner(GameObject& object, Vec2 anchor, Vec2 offset, Vec2 size) {
    RectTransform& r = Rect(object);
    r.SetAnchor(anchor);
    r.pivot = anchor;
    r.anchoredPosition = offset;
    r.sizeDelta = size;
}

// A one-line text filling object, in the overlay's style.
Text& Label(GameObject& object, float fontSize, Vec4 color, TextAnchor alignment) {
    auto& text = object.AddComponent<Text>();
    text.fontSize = fontSize;
    text.color = color;
    text.alignment = alignment;
    text.wrap = false;
    return text;
}

// The strokes cover the middle half of a 10 by 10 picture, so in the 34-unit close button the
// cross spans about 17 units.
std::shared_ptr<Sprite> Cross() {
    Picture p(10, 10);
    p.Line({2.5f, 2.5f}, {7.5f, 7.5f}, 1.3f, MARK);
    p.Line({7.5f, 2.5f}, {2.5f, 7.5f}, 1.3f, MARK);
    return Sprite::FromPicture(std::move(p));
}

}  // namespace

// Children are made from back to front: backdrop, picture, badge, countdown, bar, close button.
// Moving one changes what it covers.
void AdOverlay::Build() {
    GameObject& root = scene_.CreateObject("ads_overlay");
    root.AddComponent<RectTransform>().Stretch();
    root.AddComponent<Canvas>().sortingOrder = SORTING_ORDER;
    root.SetActive(false);
    root_ = &root;

    GameObject& backdrop = Child(scene_, root, "ads_backdrop");
    Rect(backdrop).Stretch();
    backdrop.AddComponent<Image>().color = BACKDROP;

    GameObject& creative = Child(scene_, root, "ads_creative");
    Rect(creative).Stretch();
    auto& image = creative.AddComponent<Image>();
    image.preserveAspect = true;
    creative_ = &image;
    // Copies: the handler may close the advert, which lets go of the stored ones.
    creative.AddComponent<Button>().onClick.AddListener([this] {
        if (auto click = click_) click();
    });

    GameObject& badge = Child(scene_, root, "ads_badge");
    Corner(badge, {0, 1}, {MARGIN, -MARGIN}, {BADGE_WIDTH, BADGE_HEIGHT});
    auto& badgePlate = badge.AddComponent<Image>();
    badgePlate.color = BADGE;
    badgePlate.cornerRadius = 4;
    GameObject& badgeLabel = Child(scene_, badge, "ads_badge_text");
    Rect(badgeLabel).Stretch();
    Label(badgeLabel, 12, BADGE_TEXT, TextAnchor::MiddleCenter).SetText("AD");

    GameObject& box = Child(scene_, root, "ads_countdown");
    // Centres the taller countdown on the badge: its top is at -12 + (34 - 20) / 2 = -5, so its
    // middle is at -22, the same as the badge's.
    Corner(box, {0, 1}, {MARGIN + BADGE_WIDTH + 8, -MARGIN + (COUNTDOWN_SIZE - BADGE_HEIGHT) / 2},
           {COUNTDOWN_SIZE, COUNTDOWN_SIZE});
    auto& boxPlate = box.AddComponent<Image>();
    boxPlate.color = PLATE;
    boxPlate.cornerRadius = COUNTDOWN_SIZE / 2;
    // The countdown and the bar are no pointer targets, so a press on them goes to the picture
    // beneath and counts as a click on the advert.
    boxPlate.raycastTarget = false;
    GameObject& digits = Child(scene_, box, "ads_countdown_text");
    Rect(digits).Stretch();
    countdown_ = &Label(digits, 16, MARK, TextAnchor::MiddleCenter);
    countdown_box_ = &box;

    GameObject& bar = Child(scene_, root, "ads_progress");
    RectTransform& barRect = Rect(bar);
    // Both anchors start at the left end with no extra width, so the bar is empty. Refresh then
    // moves only anchorMax.x, and the bar's width becomes that fraction of the screen at any size.
    barRect.anchorMin = {0, 0};
    barRect.anchorMax = {0, 0};
    barRect.pivot = {0, 0};
    barRect.sizeDelta = {0, PROGRESS_HEIGHT};
    auto& barImage = bar.AddComponent<Image>();
    barImage.color = PROGRESS;
    barImage.raycastTarget = false;
    progress_ = &barRect;

    GameObject& close = Child(scene_, root, "ads_close");
    Corner(close, {1, 1}, {-MARGIN, -MARGIN}, {CLOSE_SIZE, CLOSE_SIZE});
    auto& plate = close.AddComponent<Image>();
    plate.color = PLATE;
    plate.cornerRadius = CLOSE_SIZE / 2;
    close.AddComponent<Button>().onClick.AddListener([this] {
        if (auto onClose = close_; onClose && closable()) onClose();
    });
    GameObject& cross = Child(scene_, close, "ads_close_cross");
    // Anchored to the right end, the cross stays where it was when Refresh widens the button to
    // the left.
    Corner(cross, {1, 0.5f}, {0, 0}, {CLOSE_SIZE, CLOSE_SIZE});
    auto& crossImage = cross.AddComponent<Image>();
    crossImage.sprite = Cross();
    crossImage.raycastTarget = false;
    GameObject& words = Child(scene_, close, "ads_close_text");
    RectTransform& wordsRect = Rect(words);
    wordsRect.Stretch();
    // Leaves room for the cross: in the 250-unit button the words are 250 - 48 = 202 wide, and the
    // shift of -10 places them from 14 to 216. At the round size the width would be negative, but
    // Refresh keeps the words hidden then.
    wordsRect.sizeDelta = {-(CLOSE_LABEL_INSET + CLOSE_SIZE), 0};
    wordsRect.anchoredPosition = {(CLOSE_LABEL_INSET - CLOSE_SIZE) / 2, 0};
    close_text_ = &Label(words, 13, MARK, TextAnchor::MiddleLeft);
    close_button_ = &close;
}

void AdOverlay::SetCloseLabel(std::string label) {
    close_label_ = std::move(label);
    // Before the first Open there are no widgets to update; a label set while hidden is picked up
    // by the next Open.
    if (shown_) Refresh();
}

void AdOverlay::Open(bool rewarded, Picture creative, std::function<void()> close,
                     std::function<void()> click) {
    if (!root_) Build();
    // The state is set before Refresh, which reads it, and the root is switched on last, so the
    // previous advert's picture and countdown never appear.
    shown_ = true;
    rewarded_ = rewarded;
    elapsed_ = 0.0f;
    close_ = std::move(close);
    click_ = std::move(click);
    creative_->SetSprite(Sprite::FromPicture(std::move(creative)));
    Refresh();
    root_->SetActive(true);
}

// Once shown_ is false, finished() and closable() are false too, so a caller that needs to know
// whether the video ran out must ask before hiding.
void AdOverlay::Hide() {
    shown_ = false;
    close_ = nullptr;
    click_ = nullptr;
    if (root_) root_->SetActive(false);
}

void AdOverlay::Tick(float seconds) {
    if (!shown_) return;
    // A negative step counts as zero, so the countdown never runs backwards.
    elapsed_ += std::max(seconds, 0.0f);
    Refresh();
}

bool AdOverlay::closable() const {
    return shown_ && (rewarded_ || elapsed_ >= timing_.interstitialCloseDelay);
}

bool AdOverlay::finished() const {
    return shown_ && rewarded_ && elapsed_ >= timing_.videoSeconds;
}

float AdOverlay::secondsLeft() const {
    return rewarded_ ? std::max(timing_.videoSeconds - elapsed_, 0.0f) : 0.0f;
}

void AdOverlay::Refresh() {
    close_button_->SetActive(closable());
    // A finished video: the round cross grows into a button that says what it does.
    const bool over = finished();
    Rect(*close_button_).sizeDelta = {over ? CLOSE_LABEL_WIDTH : CLOSE_SIZE, CLOSE_SIZE};
    close_text_->gameObject().SetActive(over);
    close_text_->SetText(close_label_);
    countdown_box_->SetActive(rewarded_ && !over);
    progress_->gameObject().SetActive(rewarded_);
    if (!rewarded_) return;
    // Keeps the division below defined when the video length is zero.
    const float length = std::max(timing_.videoSeconds, 1e-3f);
    const float done = std::clamp(elapsed_ / length, 0.0f, 1.0f);
    // Rounded up, so a 15-second video starts at 15 and still reads 1 at 14.2 seconds; the box is
    // hidden before it could read 0.
    countdown_->SetText(std::to_string(int(std::ceil(secondsLeft()))));
    progress_->anchorMax = {done, 0};
    // The picture grows a little as the video runs, from its margins outwards.
    const float inset = CREATIVE_MARGIN * (1.0f - done);
    RectTransform* creative = creative_->gameObject().GetComponent<RectTransform>();
    // The size is relative to the full screen. At the start it is 16 units smaller each way, a
    // margin of 8 on each side; at the end the margin is gone and the picture is larger by 6% of
    // the reference size.
    creative->sizeDelta =
        Vec2(-2 * inset) +
        ZOOM * done * Vec2(Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_WIDTH * 9 / 16);
}

}  // namespace tt
