// The settlement's plan as an SVG picture: every object at its place, seen
// from above (east to the right, north up), its heading as a tick, coloured
// by plugin, shaped by kind, its name, plugin and form id as a tooltip; the
// workshop; a title block, a scale bar in game units and a legend with the
// counts, the missing plugins and notes on what could not be drawn.
#pragma once

#include <string>

#include "settlement_plan.h"

namespace korvane_tool {

// The whole picture as one UTF-8 XML document. Its size grows with the
// number of objects only (each text in it is cut to a bounded length), and
// every coordinate in it is a finite number, whatever the blueprint holds.
std::string PlanSvg(const SettlementPlan& plan);

}  // namespace korvane_tool
