// ManagerMenu: the time-of-day screen. The slider is a fraction of the day; its value is stored
// when it is released, and the level started by Ok (ManagerMenuNavigation.cpp) reads it.
#include <chrono>
#include <cmath>
#include <cstdio>

#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace tt {

namespace {

constexpr int MINUTE_LAST = Constants::Time::DAY_MINUTS - 1;  // the right end: 23:59

// The minutes of a slider value in single precision, as a span rounded to the millisecond.
std::chrono::milliseconds SpanOf(float value) {
    const float minutes =
        value == 1.0f ? float(MINUTE_LAST) : value * float(Constants::Time::DAY_MINUTS);
    return std::chrono::milliseconds(std::llround(double(minutes) * 60000.0));
}

std::string Format(std::chrono::milliseconds span) {
    using namespace std::chrono;
    const long long hours = duration_cast<std::chrono::hours>(span).count() % 24;
    const long long minutes = duration_cast<std::chrono::minutes>(span).count() % 60;
    char text[8];
    std::snprintf(text, sizeof text, "%02lld:%02lld", hours, minutes);
    return text;
}

}  // namespace

std::string ManagerMenu::FormatTime(float value) {
    return Format(SpanOf(value));
}

// InitMenu: the slider at the stored time, and its text even when the value did not change.
void ManagerMenu::SetSettingTime() {
    if (!slider_time) return;
    if (manager_prefs) slider_time->SetValue(manager_prefs->time);
    OnValueChangedTime();
}

void ManagerMenu::OnValueChangedTime() {
    if (!slider_time) return;
    _time_span = SpanOf(slider_time->value());
    if (text_setting_time) text_setting_time->SetText(Format(_time_span));
}

void ManagerMenu::OnPointerUpTime() {
    PlayClick();
    if (slider_time && manager_prefs) manager_prefs->SetTime(slider_time->value());
}

void ManagerMenu::OnClickTimeClose() {
    PlayClick();
    Close(Constants::Menu::TIME, Constants::Menu::MAP);
}

}  // namespace tt
