// Texts: the game's localised text pairs, English at index 0 and Russian at index 1
// (Constants::Language), indexed by the stored language.
#pragma once

#include <array>
#include <string_view>

namespace tt::Texts {

using Pair = std::array<std::string_view, 2>;

inline constexpr Pair TEXT_KM = {" km", " км"};       // distance unit of the driving screen
inline constexpr Pair TEXT_KMH = {" km/h", " км/ч"};  // the speed readout's unit
inline constexpr Pair TEXT_YES = {"Yes", "Да"};
inline constexpr Pair TEXT_NO = {"No", "Нет"};
inline constexpr Pair TEXT_OK = {"Ok", "Ок"};
inline constexpr Pair TEXT_ACHIEVEMENT = {"Achievement unlocked!", "Получено достижение!"};
inline constexpr Pair TEXT_HELP = {"Evacuator", "Эвакуатор"};
inline constexpr Pair TEXT_REPORT_HELP_A = {"Return the car to the track?",
                                            "Вернуть машину на трассу?"};
// The game's text spells "check" with a Cyrillic small es (U+0441); kept so.
inline constexpr Pair TEXT_REPORT_HELP_B = {
    "This is help for watching ads.\nPlease \u0441heck your internet connection.",
    "Это помощь за просмотр рекламы.\nПожалуйста, проверьте\nподключение к интернету."};

inline constexpr Pair TEXT_START = {"Start", "Старт"};
inline constexpr Pair TEXT_NEW_GAME = {"New Game", "Новая игра"};
inline constexpr Pair TEXT_CONTINUE = {"Continue", "Продолжить"};
inline constexpr Pair TEXT_EXIT = {"Exit ", "Выход"};  // the trailing blank is the game's
inline constexpr Pair TEXT_CREDITS = {"Credits", "Титры"};
inline constexpr Pair TEXT_SETTINGS = {"Settings", "Настройки"};
inline constexpr Pair TEXT_CLOSE = {"Close", "Закрыть"};
inline constexpr Pair TEXT_MAP = {"Map", "Карта"};
inline constexpr Pair TEXT_MENU = {"Menu", "Меню"};
inline constexpr Pair TEXT_QUIT = {"Quit", "Выйти"};
inline constexpr Pair TEXT_RESTART = {"Restart", "Переиграть"};
inline constexpr Pair TEXT_RESUME = {"Resume", "Продолжить"};
inline constexpr Pair TEXT_DEFEAT = {"Defeat", "Поражение"};
inline constexpr Pair TEXT_CHECKPOINT = {"Checkpoint", "Контрольный Пункт"};
// The game's title begins with a Cyrillic capital Es (U+0421); kept so.
inline constexpr Pair TEXT_CONGRATULATIONS = {"\u0421ongratulations!", "Поздравляем!"};
inline constexpr Pair TEXT_REPORT_EXIT = {"Quit game?", "Выйти из игры?"};
inline constexpr Pair TEXT_REPORT_NEW_GAME = {"All game progress\nwill be deleted!",
                                              "Все сохранения игры\nбудут удалены!"};
inline constexpr Pair TEXT_REPORT_QUIT = {"Exit level?", "Покинуть уровень?"};
inline constexpr Pair TEXT_REPORT_RESTART = {"Restart the level?", "Начать уровень заново?"};
inline constexpr Pair TEXT_REPORT_CHECKPOINT = {"Level completed!", "Уровень завершен!"};
inline constexpr Pair TEXT_REPORT_CONGRATULATIONS = {
    "You completed your way!\nTry to earn all achievements.",
    "Вы завершили свой путь!\nПопробуйте получить\nвсе достижения."};
// Starts with a line break: it sits on the line below the checkpoint's report.
inline constexpr Pair TEXT_REPORT_AUTO = {"\nThe new car is unlocked!",
                                          "\nОткрыт новый автомобиль!"};
// Six lines: maker and year, contact, a blank line, the music track, its composer, its source.
inline constexpr Pair TEXT_REPORT_CREDITS = {
    "Ten Towns, by the Ten Towns developers, 2026\n(write to us through the project's issue "
    "tracker)\n\nMusic: track \u201CCoast Road\u201D\nby the game's own synthesiser\n(made in "
    "code, no recordings)",
    "Ten Towns, разработчики Ten Towns, 2026\n(пишите нам через трекер задач проекта)\n\nМузыка: "
    "трек \u201CCoast Road\u201D,\n синтезатор игры\n(создана в коде, без записей)"};

// Driving hints: the gearbox starts in neutral, and a car driven back along the route.
inline constexpr Pair TEXT_HINT_NEUTRAL_KEY = {"N: press E for first gear",
                                               "N: нажмите E для первой передачи"};
inline constexpr Pair TEXT_HINT_NEUTRAL_PAD = {"N: press RB for first gear",
                                               "N: нажмите RB для первой передачи"};
inline constexpr Pair TEXT_HINT_NEUTRAL_PHONE = {"N: tap the up arrow for first gear",
                                                 "N: стрелка вверх — первая передача"};
// Said once a level, when the car stands with the throttle held in a forward gear.
inline constexpr Pair TEXT_HINT_REVERSE_KEY = {"To reverse: press Q down to R",
                                               "Задний ход: нажимайте Q до R"};
inline constexpr Pair TEXT_HINT_REVERSE_PAD = {"To reverse: press LB down to R",
                                               "Задний ход: нажимайте LB до R"};
inline constexpr Pair TEXT_HINT_REVERSE_PHONE = {"To reverse: tap the down arrow to R",
                                                 "Задний ход: стрелка вниз до R"};
inline constexpr Pair TEXT_WRONG_WAY = {"Wrong way", "Не туда"};

// Route map, achievements list and time screen.
inline constexpr Pair TEXT_DRIVE = {"Go!", "Поехали!"};
inline constexpr Pair TEXT_DRIVER_A = {"Driver A", "Водитель A"};  // captions of the driver buttons
inline constexpr Pair TEXT_DRIVER_B = {"Driver B", "Водитель B"};
inline constexpr Pair TEXT_ACHIEVEMENTS = {"Achievements", "Достижения"};
inline constexpr Pair TEXT_TIME = {"Time", "Время"};
inline constexpr Pair TEXT_LEVEL = {"Level ", "Уровень "};  // the map's level line begins so

// Main-menu links, language and consent, and the rating request. Both entries of the language
// pair are English words: the button names the language a press switches to.
inline constexpr Pair TEXT_MORE = {"More\ngames", "Больше\nигр"};
inline constexpr Pair TEXT_RATE = {"Rate It!", "Оцени!"};
inline constexpr Pair TEXT_LANGUAGE = {"English", "Russian"};
inline constexpr Pair TEXT_FEEDBACK = {"Feedback", "Отзывы"};
inline constexpr Pair TEXT_REPORT_FEEDBACK = {"Please rate this game!",
                                              "Пожалуйста, оцените эту игру!"};
inline constexpr Pair TEXT_LATER = {"Later", "Позже"};
inline constexpr Pair TEXT_NOW = {"Now!", "Сейчас!"};
inline constexpr Pair TEXT_CONSENT = {"We do not store your personal data",
                                      "Мы не храним ваши персональные данные"};
// The blank before the Russian line break is the game's.
inline constexpr Pair TEXT_TOGGLE_CONSENT = {"Personalize Your\nAd Experience",
                                             "Персонализируйте \nрекламный опыт"};

// The ten towns of the route; level i runs from town i to town i + 1.
using TownTexts = std::array<std::string_view, 10>;
inline constexpr TownTexts TEXT_LEVELS_ENG = {
    "Port",    "Kerch", "Leninskoye", "Feodosia",     "Sudak",
    "Alushta", "Yalta", "Sevastopol", "Bakhchysarai", "Simferopol"};
inline constexpr TownTexts TEXT_LEVELS_RUS = {
    "Порт",   "Керчь", "Ленинское",   "Феодосия",   "Судак",
    "Алушта", "Ялта",  "Севастополь", "Бахчисарай", "Симферополь"};

// The player cars' names, one language for both, by car kind (LADA_SAMARA is shown as 2108).
inline constexpr std::array<std::string_view, 6> TEXT_AUTO = {
    "LADA 2107", "LADA Priora", "LADA 2108", "LADA 4X4", "Gazelle", "G-Class"};

// The gear indicator, one language for both, by the drivetrain's gear index: reverse, neutral,
// then the forward gears.
inline constexpr std::array<std::string_view, 9> TEXT_GEAR = {"R", "N", "1", "2", "3",
                                                              "4", "5", "6", "7"};

// Achievement i: its title at 2i, its description at 2i + 1 (Constants::Achievements).
using AchievementTexts = std::array<std::string_view, 24>;
inline constexpr AchievementTexts TEXT_ACHIEVEMENTS_ENG = {
    "Trainee",     "Accelerate to 60 km/h",
    "Scorcher",    "Accelerate to 120 km/h",
    "Racer",       "Accelerate to 160 km/h",
    "Stunt Man",   "Rollover on roof\n5 times",
    "Precise",     "Drive accident-free\n5 levels",
    "Sleepwalker", "Finish the night\n10 times",
    "Enthusiast",  "Drive 100 km",
    "Tourist",     "Drive 200 km",
    "Driver",      "Drive 300 km",
    "Engine Die",  "Drive level\nin first gear",
    "Haulier",     "Finish the route\nboth drivers",
    "Road King",   "Earn all\nachievement",
};
inline constexpr AchievementTexts TEXT_ACHIEVEMENTS_RUS = {
    "Ученик",       "Разгонись до 60 км/ч",
    "Лихач",        "Разгонись до 120 км/ч",
    "Гонщик",       "Разгонись до 160 км/ч",
    "Трюкач",       "Перевернись\nна крышу 5 раз",
    "Ювелир",       "Проедь без аварий\n5 уровней",
    "Лунатик",      "Закончи ночью\n10 уровней",
    "Автолюбитель", "Проедь 100 км",
    "Турист",       "Проедь 200 км",
    "Водила",       "Проедь 300 км",
    "Конец движку", "Проедь уровень\nна первой передаче",
    "Перегонщик",   "Закончи маршрут\nобоими водителями",
    "Король дорог", "Получи все\nдостижения",
};

// The main menu's notice while the settings store cannot be written (read-only folder, full
// disk, another copy of the game holding it).
inline constexpr Pair TEXT_NOTICE_SAVE = {"Progress cannot be saved",
                                          "Прогресс не удаётся сохранить"};

}  // namespace tt::Texts
