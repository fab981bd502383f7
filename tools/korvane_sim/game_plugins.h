// Plugin files the game itself brings: the base master, which every
// blueprint requires, and the six add-on masters, which the game loads
// without listing them in the player's plugin list.
#pragma once

#include <array>

namespace korvane_tool {

constexpr char kBaseMaster[] = "Korvane.esm";

constexpr std::array<const char*, 6> kAddOnMasters = {"DLCRobot.esm",      "DLCCoast.esm",
                                                      "DLCBrightvale.esm", "DLCworkshop01.esm",
                                                      "DLCworkshop02.esm", "DLCworkshop03.esm"};

}  // namespace korvane_tool
