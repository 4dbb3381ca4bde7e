/*
 * Supplies the shop window's tab captions and per-category label widths.
 */
#include "upgrade_layout.h"

namespace vostal::ui::upgrade_layout {

// Indexed from zero while pages count from one: index 1 captions page 2.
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

// In twips, indexed by category k, not by tab.
const std::array<int, kShopCategoryCount> kOwnedListCaptionWidth = {1215, 1380, 1605, 1590, 1635, 1695, 2175, 1980};

} // namespace vostal::ui::upgrade_layout
