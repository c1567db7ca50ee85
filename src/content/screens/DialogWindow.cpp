/*
 * Assembles a dialog from a DialogLayout: a pointer-catching layer, a window, a title, an optional
 * report and a centred row of buttons. Text widgets are stored in the menu through pointers to its
 * members, and a null one means the menu keeps no hold on that text. One button may also be given
 * a DefaultKey, which checks the submit key on each update and clicks the button if nothing covers
 * it.
 */
#include "content/screens/DialogWindow.h"

#include "game/ui/ManagerMenu.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace tt {

namespace {

// Layout in reference units from the window's centre (y up).
constexpr float TITLE_FROM_TOP = 30;
constexpr float TITLE_HEIGHT = 30;
constexpr float TITLE_TEXT = 22;
constexpr float REPORT_TOP_GAP = 52;     // below the window's top
constexpr float REPORT_BOTTOM_GAP = 70;  // above the window's bottom
constexpr float BUTTONS_FROM_BOTTOM = 36;
constexpr float BUTTON_GAP = 24;
constexpr float SIDE_MARGIN = 20;
constexpr Vec2 BUTTON_SIZE{130, 40};

// On a default button: Return (or a pad's A) clicks it while its screen is shown and nothing
// covers it, as a pointer at its centre would. One press clicks one button.
class DefaultKey : public Component {
  public:
    // The press is first only looked at and is taken after the button proves uncovered. Taking it
    // earlier would let a covered button use up the press meant for the one on top.
    void Update() override {
        Input* input = scene().GetService<Input>();
        Button* button = gameObject().GetComponent<Button>();
        if (!input || !button || !button->interactable ||
            !input->GetButtonDown(InputNames::SUBMIT) || !Uncovered(*button))
            return;
        if (input->TakeButtonDown(InputNames::SUBMIT)) button->onClick.Invoke();
    }

  private:
    bool Uncovered(Button& button) {
        UiSystem* ui = scene().GetService<UiSystem>();
        const RectTransform* rect = button.gameObject().GetComponent<RectTransform>();
        if (!ui || !rect) return true;
        // Asks the UI what a pointer would hit at the button's centre in pixels, worked out from
        // the current screen size. With no UiSystem or RectTransform to ask, the button counts as
        // uncovered.
        const Vec2 c =
            rect->PixelRect(float(ui->screenWidth()), float(ui->screenHeight())).center();
        return ui->WidgetAt(c.x, c.y) == &button;
    }
};

}  // namespace

// Calling it again on the same button changes nothing, so one press cannot be handled by two
// DefaultKeys there. It does not clear the default from other buttons.
void SetDefaultButton(Button& button) {
    if (!button.gameObject().GetComponent<DefaultKey>())
        button.gameObject().AddComponent<DefaultKey>();
}

Button& DialogMenuButton(Scene& scene, GameObject& parent, ManagerMenu& menu, const DialogButton& b,
                         Vec2 anchor, Vec2 position, Vec2 size) {
    // The label's object is named after the button with "text_" put in front: "button_ok" gives
    // "text_button_ok".
    std::string label = b.name;
    label.replace(0, 0, "text_");
    Text* text = nullptr;
    Button& button = MenuButton(scene, parent, b.name, label, std::string(b.text), anchor, position,
                                size, menu, b.click, &text);
    if (b.field) menu.*b.field = text;
    return button;
}

GameObject& BuildDialog(Scene& scene, GameObject& canvas, ManagerMenu& menu,
                        const DialogLayout& layout) {
    using namespace ScreenStyle;
    // Catches every pointer, so nothing beneath is pressed.
    Image& dim = Fill(scene, canvas, layout.window + "_dim").AddComponent<Image>();
    dim.color = layout.dim ? DIM : Vec4(0.0f);
    GameObject& window = Window(scene, canvas, layout.window, {0, 0}, layout.size);
    const Vec2 centre{0.5f, 0.5f};
    const float top = layout.size.y / 2, bottom = -layout.size.y / 2;
    const float width = layout.size.x - 2 * SIDE_MARGIN;

    Text& title = Label(Widget(scene, window, layout.title.name, centre, {0, top - TITLE_FROM_TOP},
                               {width, TITLE_HEIGHT}),
                        TITLE_TEXT, HEADING);
    title.wrap = false;
    title.SetText(std::string(layout.title.text));
    if (layout.title.field) menu.*layout.title.field = &title;

    if (!layout.report.name.empty()) {
        // The report takes what the title and buttons leave. In a window 210 high it runs from 53
        // down to -35, so it is 88 high and centred at 9; a window must be higher than 122 to
        // leave it any room.
        const float high = top - REPORT_TOP_GAP, low = bottom + REPORT_BOTTOM_GAP;
        Text& report = Label(Widget(scene, window, layout.report.name, centre,
                                    {0, (high + low) / 2}, {width, high - low}),
                             layout.reportText);
        report.SetText(std::string(layout.report.text));
        if (layout.report.field) menu.*layout.report.field = &report;
    }

    const float count = static_cast<float>(layout.buttons.size());
    const float row = count * BUTTON_SIZE.x + (count - 1) * BUTTON_GAP;
    // Centre of the leftmost button, with the row centred on the window. Two buttons make a row of
    // 284, so they sit at -77 and 77.
    float x = -row / 2 + BUTTON_SIZE.x / 2;
    for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
        Button& button = DialogMenuButton(scene, window, menu, layout.buttons[i], centre,
                                          {x, bottom + BUTTONS_FROM_BOTTOM}, BUTTON_SIZE);
        // A defaultButton that matches no index, such as -1, leaves the dialog without a default.
        if (static_cast<int>(i) == layout.defaultButton) SetDefaultButton(button);
        x += BUTTON_SIZE.x + BUTTON_GAP;
    }
    return window;
}

}  // namespace tt
