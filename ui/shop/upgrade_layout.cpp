#include "upgrade_layout.h"

namespace vostal::ui::upgrade_layout {

const std::array<const char*, kTabs> kTabCaptions = {
    "Монитор",
    "Корпус",
    "Материнка",
    "Процессор",
    "Память",
    "Винчестер",
    "Видеокарта",
    "Аудиокарта",
    "Сети",
    "Лазерные приводы",
    "Устройства ввода",
    "Аудиосистема",
    "Микрофон и видеокамера",
};

const std::array<int, kCategories> kCategoryTab = {1, 4, 5, 6, 7, 8, 9, 10};

const std::array<const char*, kCategories> kOwnedListCaption = {
    "Ваши мониторы",      "Ваши процессоры",     "Ваши модули памяти",        "Ваши жёсткие диски",
    "Ваши видеоадаптеры", "Ваши звуковые карты", "Ваше сетевое оборудование", "Ваши компакт-дисководы",
};

const std::array<int, kCategories> kOwnedListCaptionWidth = {1215, 1380, 1605, 1590, 1635, 1695, 2175, 1980};

} // namespace vostal::ui::upgrade_layout
