#pragma once

// The shop window's layout in twips, as drawn: the window, the tab strip, the
// thirteen pages and the stacking orders of controls that share a place.
// Places inside a page are relative to the page's corner; inside Frame1, to the
// frame's.

#include "core/shop_rules.h"
#include "ui/look/twips.h"

#include <array>

namespace vostal::ui::upgrade_layout {

inline constexpr int kClientWidth = 6030;
inline constexpr int kClientHeight = 4485;

inline constexpr TwipsPlace kTabStrip{120, 120, 5775, 4215};
// The pages begin this far below the strip's top; the headers fill that band.
inline constexpr int kTabBand = 960;
inline constexpr TwipsPlace kPage{240, 1080, 5535, 3135};
inline constexpr int kTabs = kShopPageCount;
extern const std::array<const char*, kTabs> kTabCaptions;

// The eight component pages, one per shop category k (core/shop_rules.h says
// which tab each is on and what its lists hold).
extern const std::array<int, kShopCategoryCount> kOwnedListCaptionWidth; // Label2(k)
inline constexpr TwipsPlace kLabel1{120, 0, 1695, 195};
inline constexpr int kLabel2Left = 2880;
inline constexpr int kLabel2Top = 0;
inline constexpr int kLabel2Height = 195;
inline constexpr TwipsPlace kList2{120, 240, 2535, 1620};
inline constexpr TwipsPlace kList3{2880, 240, 2535, 1620};
inline constexpr TwipsPlace kText1{120, 2040, 5295, 285};
inline constexpr TwipsPlace kCommand3{120, 2520, 1815, 375};
inline constexpr TwipsPlace kCommand4{3600, 2520, 1815, 375};

// The case page: case, floppy drive and the SCSI controller.
inline constexpr TwipsPlace kFrame1{120, 1200, 5295, 1815};
inline constexpr TwipsPlace kCommand8{240, 360, 3375, 375};
inline constexpr TwipsPlace kImage1{3840, 240, 1350, 1440};
inline constexpr TwipsPlace kLabel4Owned{360, 960, 3375, 555}; // Label4(1)
inline constexpr TwipsPlace kLabel4None{360, 960, 3360, 555};  // Label4(0)
inline constexpr TwipsPlace kList1{3480, 120, 1935, 840};
// Top first.
inline constexpr std::array<const char*, 9> kPage2Stacking = {
    "Frame1",      "Command1(4)", "Command1(3)", "List1",       "Command2(1)",
    "Command2(0)", "Command1(2)", "Command1(1)", "Command1(0)",
};
inline constexpr std::array<const char*, 4> kFrame1Stacking = {"Command8", "Image1", "Label4(1)", "Label4(0)"};

// The motherboard page and the audio system page: the motherboard controls,
// element 0 and its idle copy 1.
inline constexpr TwipsPlace kLabel3{120, 0, 4770, 195};
inline constexpr TwipsPlace kList4{120, 240, 2295, 2205};
inline constexpr TwipsPlace kCommand5{120, 2640, 2295, 375};
inline constexpr TwipsPlace kText2{2640, 240, 2775, 1095};

// The input devices' page and the microphone page: keyboard, mouse, and the
// microphone page's copies.
inline constexpr TwipsPlace kList5{2400, 1200, 3015, 1815};
inline constexpr std::array<const char*, 8> kPage11Stacking = {
    "Command7(0)", "Command7(1)", "Command7(2)", "Command6(0)", "Command6(1)", "Command7(3)", "Command6(2)", "List5(0)",
};
inline constexpr std::array<const char*, 8> kPage13Stacking = {
    "Command6(5)", "Command7(7)", "List5(1)", "Command6(4)", "Command6(3)", "Command7(6)", "Command7(5)", "Command7(4)",
};

// The fixed paths' button arrays: each path's buttons share one place on its
// page; an array's idle copies lie at the same place on the microphone page.
struct PathButtons {
    const char* name;
    int tab;
    TwipsPlace place;
};
inline constexpr PathButtons kCommand1{"Command1", CasePage, {120, 120, 3135, 375}};         // case
inline constexpr PathButtons kCommand2{"Command2", CasePage, {120, 600, 3135, 375}};         // floppy drive
inline constexpr PathButtons kCommand6{"Command6", InputDevicesPage, {120, 120, 5295, 375}}; // keyboard
inline constexpr PathButtons kCommand7{"Command7", InputDevicesPage, {120, 600, 5295, 375}}; // mouse
inline constexpr int kIdleCopiesTab = MicrophonePage;

// Design captions.
inline constexpr const char* kBuyCaption = "Купить за $0";
inline constexpr const char* kSellCaption = "Продать за $0";
inline constexpr const char* kOffersCaption = "Доступные в продаже";
inline constexpr const char* kFrame1Caption = "Контроллер SCSI";
inline constexpr const char* kNoScsiCaption = "У вас нет контроллера SCSI";
inline constexpr const char* kOwnedScsiCaption = "У вас есть ";

} // namespace vostal::ui::upgrade_layout
