/*
 * Draws a settlement plan as one standalone SVG picture: a square plan on the left, with a mark
 * for each placed object and for the workshop, and a legend column on the right. MakeView fits the
 * placed positions into the plan once. Writer then builds the picture as strings. The legend is
 * rendered first, because its rows advance a running y_ that fixes the picture's height. The
 * header, styles, shape definitions, title, frame and marks follow in drawing order. Each mark is
 * a small <use> of a shared shape, coloured through a per-plugin CSS class, and every text taken
 * from the plan passes through XmlText with a length bound.
 */
#include "plan_svg.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "text_format.h"
#include "xml_text.h"

namespace korvane_tool {

namespace {

// The picture's layout, in picture units (pixels at 100 %).
constexpr double kPlanX = 20, kPlanY = 110, kPlanSize = 1000;
// The inset is taken on both sides, so positions spread over 1000 - 2 * 40 = 920 picture units.
constexpr double kPlanInset = 40;  // between the plan's frame and its outermost objects
// The legend column starts just right of the plan (20 + 1000 = 1020) and sets the picture's full
// width: 1050 + 420 = 1470.
constexpr double kLegendX = 1050, kLegendWidth = 420;
constexpr double kRow = 20;
constexpr double kWidth = kLegendX + kLegendWidth;

// A settlement smaller than this (or all at one point) is drawn at this
// span, so that a handful of objects does not fill the plan.
constexpr double kMinSpan = 512;
// Roughly what a placed object measures across, in game units.
constexpr double kObjectSize = 64;

// Bounds on the texts: names can be any length, and there are thousands.
constexpr std::size_t kNameCharacters = 48;
constexpr std::size_t kPluginCharacters = 64;
constexpr std::size_t kIdCharacters = 16;
constexpr std::size_t kTitleCharacters = 80;
constexpr std::size_t kLegendPluginCharacters = 40;

// Plugins the legend lists by name, each in a colour of its own; the others
// are counted on one line and drawn in one grey.
constexpr std::size_t kLegendPlugins = 20;
// Colour k belongs to the plugin at index k of plan.plugins. The static_assert keeps the palette
// as long as the number of named legend plugins.
constexpr const char* kPalette[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#9467bd", "#8c564b",
                                    "#e377c2", "#17becf", "#bcbd22", "#7f7f7f", "#393b79",
                                    "#637939", "#8c6d31", "#843c39", "#7b4173", "#3182bd",
                                    "#e6550d", "#31a354", "#756bb1", "#636363", "#a55194"};
static_assert(std::size(kPalette) == kLegendPlugins);
constexpr char kRestColour[] = "#c7c7c7";
constexpr char kMissingColour[] = "#e00000";

// The extent of what is drawn and how it maps onto the plan.
struct View {
    // The defaults serve when nothing is placed: centred on 0,0 at the minimum span.
    double centreX = 0, centreY = 0, span = kMinSpan, scale = 1, markRadius = 6;

    // The game centre maps to the plan's centre, at 20 + 500 = 520 across.
    double X(double gameX) const { return kPlanX + kPlanSize / 2 + (gameX - centreX) * scale; }
    // SVG y grows downward, so game y is subtracted; this makes north point up.
    double Y(double gameY) const { return kPlanY + kPlanSize / 2 - (gameY - centreY) * scale; }
};

View MakeView(const SettlementPlan& plan) {
    // The extremes start at the infinities, so the first placed mark sets all four of them.
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    std::size_t drawn = 0;
    const auto take = [&](const PlanMark& m) {
        // Marks without a finite position are not drawn and do not stretch the view.
        if (!m.placed) return;
        minX = std::min(minX, m.x), maxX = std::max(maxX, m.x);
        minY = std::min(minY, m.y), maxY = std::max(maxY, m.y);
        ++drawn;
    };
    for (const PlanMark& m : plan.items) take(m);
    if (plan.hasWorkshop) take(plan.workshop);
    View v;
    if (drawn > 0) {
        // The extremes are floats held in doubles: their sum and difference
        // stay finite however far apart they lie.
        v.centreX = (minX + maxX) / 2;
        v.centreY = (minY + maxY) / 2;
        // The larger extent sets one scale for both axes, so the plan keeps its proportions; the
        // floor of 512 keeps small or single-point settlements from being blown up.
        v.span = std::max({maxX - minX, maxY - minY, kMinSpan});
    }
    // Example: a span of 2000 gives a scale of 920 / 2000 = 0.46; any span up to 512 gives 920 /
    // 512 ≈ 1.8.
    v.scale = (kPlanSize - 2 * kPlanInset) / v.span;
    // Marks of about an object's size, but apart from each other in a crowd,
    // and always big enough to see.
    const double bySize = kObjectSize / 2 * v.scale;
    // byCrowd shrinks with the square root of the mark count: 99 marks give 0.45 * 1000 / 10 = 45.
    const double byCrowd = 0.45 * kPlanSize / std::sqrt(static_cast<double>(drawn) + 1);
    // Example: at scale 0.46, bySize = 32 * 0.46 = 14.7 and byCrowd = 45; the smaller, 14.7, is
    // clamped to 9. A dense plan of 10000 marks gets about 4.5.
    v.markRadius = std::clamp(std::min(bySize, byCrowd), 1.5, 9.0);
    return v;
}

// 1, 2 or 5 times a power of ten, at most `limit`.
double RoundLength(double limit) {
    // Example: a limit of 543.5 gives a power of 100, and 5 * 100 fits, so the result is 500. A
    // limit of 180 fails both 500 and 200 and gets 100.
    const double power = std::pow(10.0, std::floor(std::log10(limit)));
    for (const double step : {5.0, 2.0}) {
        if (step * power <= limit) return step * power;
    }
    return power;
}

std::string PluginClass(std::size_t plugin) {
    // Plugins from index 20 on share the one grey class.
    return plugin < kLegendPlugins ? Format("p%zu", plugin) : "p-rest";
}

// A plugin's name in the legend, where an empty one would look like a gap.
std::string PluginLabel(const std::string& plugin) {
    return plugin.empty() ? "(no plugin name)" : XmlText(plugin, kLegendPluginCharacters);
}

std::string Plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

class Writer {
  public:
    // The view is fixed at construction. plan_ is a reference, so the plan must outlive the
    // Writer, as it does inside PlanSvg.
    explicit Writer(const SettlementPlan& plan) : plan_(plan), view_(MakeView(plan)) {}

    std::string Svg() {
        // The legend decides the picture's height, so it is written first.
        std::string legend = Legend();
        // The plan alone needs 110 + 1000 + 20 = 1130; a long legend makes the picture taller.
        const double height = std::max(kPlanY + kPlanSize + 20, legendBottom_ + 20);
        std::string out = Format(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" "
            "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"%.0f\" height=\"%.0f\" "
            "viewBox=\"0 0 %.0f %.0f\" font-family=\"sans-serif\" font-size=\"13\">\n",
            kWidth, height, kWidth, height);
        out += Style();
        out += Definitions();
        // The white background comes before every drawn element, so everything else paints over
        // it.
        out += Format("<rect width=\"%.0f\" height=\"%.0f\" fill=\"#ffffff\"/>\n", kWidth, height);
        out += TitleBlock();
        out += PlanFrame();
        out += Marks();
        out += legend;
        out += "</svg>\n";
        return out;
    }

  private:
    // Every shape size and stroke width derives from this one radius.
    double R() const { return view_.markRadius; }

    std::string Style() const {
        std::string css = "<style>\n";
        // Colour rules are written only for the plugin indexes that occur, up to 20.
        for (std::size_t k = 0; k < std::min(plan_.plugins.size(), kLegendPlugins); ++k)
            css += Format(".p%zu{fill:%s}\n", k, kPalette[k]);
        css += Format(".p-rest{fill:%s}\n", kRestColour);
        // Outlines scale with the marks but have floors, so tiny marks keep an edge. At R = 9,
        // items get 1.08 and marks of missing plugins a red 3.6.
        css += Format(".item use{stroke:#1a1a1a;stroke-width:%.2f}\n", std::max(0.3, R() * 0.12));
        css += Format(".missing use{stroke:%s;stroke-width:%.2f}\n", kMissingColour,
                      std::max(1.0, R() * 0.4));
        css += ".title{font-size:24px;font-weight:bold}\n.heading{font-weight:bold}\n";
        css += Format(".flag{fill:%s}\n", kMissingColour);
        css += "</style>\n";
        return css;
    }

    // One shape per kind, at the marks' size, filled by the mark's plugin
    // class; the heading tick; the workshop.
    std::string Definitions() const {
        const double r = R();
        std::string star;
        // The star's ten points alternate between r and 0.45r, 36 degrees apart, starting straight
        // up at (0, -r).
        for (int k = 0; k < 10; ++k) {
            const double a = k * std::numbers::pi / 5, len = k % 2 ? 0.45 * r : r;
            star += Format("%s%.2f,%.2f", k ? " " : "", len * std::sin(a), -len * std::cos(a));
        }
        // The cross is traced as twelve corners with arms 2w wide.
        const double w = 0.22 * r;  // half the width of a cross's arm
        std::string d = "<defs>\n";
        d += Format(
            "<polygon id=\"farm-animal\" points=\"%.2f,%.2f %.2f,%.2f %.2f,%.2f %.2f,%.2f "
            "%.2f,%.2f %.2f,%.2f %.2f,%.2f %.2f,%.2f %.2f,%.2f %.2f,%.2f %.2f,%.2f "
            "%.2f,%.2f\"/>\n",
            -w, -r, w, -r, w, -w, r, -w, r, w, w, w, w, r, -w, r, -w, w, -r, w, -r, -w, -w, -w);
        // A diamond, taller than it is wide.
        d += Format("<polygon id=\"settler\" points=\"0,%.2f %.2f,0 0,%.2f %.2f,0\"/>\n", -r,
                    0.8 * r, r, -0.8 * r);
        // A triangle pointing up, its corners on the circle of radius r (0.87 ≈ sin 60°).
        d += Format("<polygon id=\"turret\" points=\"0,%.2f %.2f,%.2f %.2f,%.2f\"/>\n", -r,
                    0.87 * r, 0.5 * r, -0.87 * r, 0.5 * r);
        d += Format("<polygon id=\"generator\" points=\"%s\"/>\n", star.c_str());
        d += Format("<rect id=\"powered\" x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\"/>\n",
                    -0.7 * r, -0.7 * r, 1.4 * r, 1.4 * r);
        d += Format("<circle id=\"other\" r=\"%.2f\"/>\n", 0.75 * r);
        // The tick points up, that is north, before a mark's rotation turns it.
        d +=
            Format("<path id=\"tick\" d=\"M0 0V%.2f\" stroke=\"#1a1a1a\" stroke-width=\"%.2f\"/>\n",
                   -1.9 * r, std::max(0.3, r * 0.15));
        // The workshop keeps a half-size of at least 6, so it stays visible when the object marks
        // are tiny.
        const double s = std::max(6.0, 1.4 * r);
        d += Format(
            "<g id=\"workshop-mark\"><rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" "
            "height=\"%.2f\" fill=\"#ffffff\" stroke=\"#000000\" stroke-width=\"2\"/>"
            "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" "
            "fill=\"#000000\"/></g>\n",
            -s, -s, 2 * s, 2 * s, -s / 2, -s / 2, s, s);
        d += "</defs>\n";
        return d;
    }

    std::string TitleBlock() const {
        std::string out = "<g class=\"title-block\">\n";
        out += Format("<text class=\"title\" x=\"%.0f\" y=\"40\">%s</text>\n", kPlanX,
                      XmlText(plan_.settlement, kTitleCharacters).c_str());
        std::string count = Plural(plan_.items.size() + plan_.unreadableItems, "object", "objects");
        // Both counts are cast to int64_t, so the comparison does not mix the header's type with
        // size_t. The read count includes items the reader returned None for.
        if (static_cast<int64_t>(plan_.headerItemCount) !=
            static_cast<int64_t>(plan_.items.size() + plan_.unreadableItems))
            count += " (the header says " + std::to_string(plan_.headerItemCount) + ")";
        out += Format("<text x=\"%.0f\" y=\"66\">Player %s \xC2\xB7 worldspace %s (%s)</text>\n",
                      kPlanX, XmlText(plan_.player, kTitleCharacters).c_str(),
                      XmlText(plan_.worldspace, kTitleCharacters).c_str(),
                      XmlText(plan_.worldspaceIdentifier, kTitleCharacters).c_str());
        out += Format("<text x=\"%.0f\" y=\"88\">Exported %s \xC2\xB7 %s</text>\n", kPlanX,
                      XmlText(plan_.exportDate, kTitleCharacters).c_str(), count.c_str());
        out += "</g>\n";
        return out;
    }

    // The frame, a north arrow and a scale bar in game units.
    std::string PlanFrame() const {
        std::string out = Format(
            "<rect class=\"plan\" x=\"%.0f\" y=\"%.0f\" width=\"%.0f\" height=\"%.0f\" "
            "fill=\"#f7f7f2\" stroke=\"#999999\"/>\n",
            kPlanX, kPlanY, kPlanSize, kPlanSize);
        // The north arrow sits near the plan's top-right corner.
        const double nx = kPlanX + kPlanSize - 30, ny = kPlanY + 20;
        out += Format(
            "<g class=\"north\"><path d=\"M%.0f %.0fl-7 18h14z\" fill=\"#333333\"/>"
            "<text x=\"%.0f\" y=\"%.0f\" text-anchor=\"middle\">N</text></g>\n",
            nx, ny, nx, ny + 34);
        // The bar aims at about a quarter of the plan, rounded down to a 1, 2 or 5 step. At scale
        // 0.46: 250 / 0.46 ≈ 543 gives 500 units, drawn 230 units long.
        const double units = RoundLength(kPlanSize / 4 / view_.scale);
        const double length = units * view_.scale;
        const double x = kPlanX + 20, y = kPlanY + kPlanSize - 24;
        out += Format(
            "<g class=\"scale-bar\"><path d=\"M%.1f %.1fv6h%.1fv-6\" fill=\"none\" "
            "stroke=\"#333333\" stroke-width=\"1.5\"/>"
            "<text x=\"%.1f\" y=\"%.1f\">%g game units</text></g>\n",
            x, y - 6, length, x, y + 16, units);
        return out;
    }

    std::string Mark(const PlanMark& m, bool workshop) const {
        // Marks are placed by transform, so the shared shapes stay centred on the origin.
        std::string transform = Format("translate(%.1f %.1f)", view_.X(m.x), view_.Y(m.y));
        if (m.hasHeading)
            transform += Format(" rotate(%.1f)", std::fmod(static_cast<double>(m.heading), 360.0));
        // The title becomes the hover text: name, then plugin|form id, each bounded in length.
        std::string title = XmlText(m.name, kNameCharacters) + "\n" +
                            XmlText(m.pluginName, kPluginCharacters) + "|" +
                            XmlText(m.formId, kIdCharacters);
        // The workshop uses its own symbol and class. Items get their kind's symbol, their kind
        // and plugin classes, and "missing" for the red outline.
        std::string classes = "workshop", symbol = "workshop-mark";
        if (!workshop) {
            classes = std::string("item ") + KindClass(m.kind) + " " + PluginClass(m.plugin) +
                      (m.missing ? " missing" : "");
            title += std::string("\n") + KindLabel(m.kind);
            if (m.missing) title += "\nits plugin is missing from the load order";
            symbol = KindClass(m.kind);
        }
        return "<g class=\"" + classes + "\" transform=\"" + transform + "\"><title>" + title +
               "</title><use xlink:href=\"#" + symbol + "\"/>" +
               (m.hasHeading ? "<use xlink:href=\"#tick\"/>" : "") + "</g>\n";
    }

    // The workshop below the objects; objects of missing plugins on top.
    std::string Marks() const {
        // Later elements paint over earlier ones: the workshop goes first, and marks of missing
        // plugins go last so their red outlines stay visible.
        std::string out = "<g class=\"marks\">\n";
        if (plan_.hasWorkshop && plan_.workshop.placed) out += Mark(plan_.workshop, true);
        for (const bool missing : {false, true}) {
            for (const PlanMark& m : plan_.items) {
                if (m.placed && m.missing == missing) out += Mark(m, false);
            }
        }
        out += "</g>\n";
        return out;
    }

    // ---- Legend: rows from the top of the plan down ----
    double y_ = kPlanY;
    double legendBottom_ = kPlanY;

    std::string Heading(const std::string& text) {
        // A heading adds half a row of space above itself, then takes a full row.
        y_ += kRow * 0.5;
        std::string out = Format("<text class=\"heading\" x=\"%.0f\" y=\"%.0f\">%s</text>\n",
                                 kLegendX, y_ + 14, text.c_str());
        y_ += kRow;
        return out;
    }

    // A legend row: a symbol (markup placed at the row's symbol point), a
    // name, a count, and an optional flag after the name.
    std::string Row(const std::string& cls, const std::string& symbol, const std::string& name,
                    std::size_t count, const std::string& flag = "") {
        // Text sits on a baseline 14 below the row's top.
        const double base = y_ + 14;
        std::string out = "<g class=\"" + cls + "\">" + symbol;
        out += Format("<text class=\"name\" x=\"%.0f\" y=\"%.0f\">%s</text>", kLegendX + 24, base,
                      name.c_str());
        if (!flag.empty())
            out += Format("<text class=\"flag\" x=\"%.0f\" y=\"%.0f\">%s</text>",
                          kLegendX + kLegendWidth - 110, base, flag.c_str());
        out += Format("<text class=\"count\" x=\"%.0f\" y=\"%.0f\" text-anchor=\"end\">%zu</text>",
                      kLegendX + kLegendWidth - 20, base, count);
        out += "</g>\n";
        y_ += kRow;
        return out;
    }

    std::string Note(const std::string& text) {
        std::string out = Format("<text class=\"note\" x=\"%.0f\" y=\"%.0f\">%s</text>\n", kLegendX,
                                 y_ + 14, text.c_str());
        y_ += kRow;
        return out;
    }

    // Swatch and Symbol read y_ when they are called. As Row's arguments they are evaluated before
    // Row advances y_, so they land on their own row.
    std::string Swatch(const std::string& cls, bool missing) const {
        return Format("<rect class=\"%s\" x=\"%.0f\" y=\"%.0f\" width=\"14\" height=\"14\"%s/>",
                      cls.c_str(), kLegendX + 2, y_ + 3,
                      missing ? " stroke=\"#e00000\" stroke-width=\"2\"" : "");
    }

    std::string Symbol(const char* id) const {
        return Format(
            "<use xlink:href=\"#%s\" transform=\"translate(%.0f %.0f) scale(%.3f)\" "
            "fill=\"#888888\"/>",
            id, kLegendX + 9, y_ + 10, 6.5 / R());
    }

    // "missing" or "not active" for a plugin the load order lacks, else "".
    std::string MissingFlag(const std::string& plugin) const {
        // Without a load-order check, no row is flagged.
        if (!plan_.compatibility) return "";
        for (const MissingPlugin& m : plan_.compatibility->missing) {
            if (m.plugin == plugin)
                return m.presence == PluginPresence::Inactive ? "not active" : "missing";
        }
        return "";
    }

    // The colour class of a plugin the items name; a required plugin that
    // no item names has none of its own.
    std::string ClassOfPlugin(const std::string& plugin) const {
        // The colour class follows the plugin's index in plan.plugins, so a missing plugin's
        // swatch matches its marks on the plan.
        for (std::size_t k = 0; k < plan_.plugins.size(); ++k) {
            if (plan_.plugins[k].name == plugin) return PluginClass(k);
        }
        return "p-rest";
    }

    std::string Legend() {
        std::string out = "<g class=\"legend\">\n";
        out += Heading("Objects by plugin");
        std::size_t restPlugins = 0, restItems = 0;
        for (std::size_t k = 0; k < plan_.plugins.size(); ++k) {
            const PlanPlugin& p = plan_.plugins[k];
            // Plugins past the first 20 are folded into one grey row with their total item count.
            if (k >= kLegendPlugins) {
                ++restPlugins, restItems += p.items;
                continue;
            }
            out += Row("legend-plugin", Swatch(PluginClass(k), p.missing), PluginLabel(p.name),
                       p.items, MissingFlag(p.name));
        }
        if (restPlugins)
            out += Row("legend-plugin rest", Swatch("p-rest", false),
                       Plural(restPlugins, "other plugin", "other plugins"), restItems);
        if (plan_.plugins.empty()) out += Note("No objects in the blueprint.");

        out += Heading("Objects by kind");
        // Every kind gets a row, even with a count of 0.
        for (std::size_t k = 0; k < kItemKindCount; ++k) {
            const auto kind = static_cast<ItemKind>(k);
            out += Row(std::string("legend-kind ") + KindClass(kind), Symbol(KindClass(kind)),
                       KindLabel(kind), plan_.kinds[k]);
        }
        // The workshop's half-size is max(6, 1.4R), so this scale brings it to 6 in the legend.
        out += Row("legend-workshop",
                   Format("<use xlink:href=\"#workshop-mark\" transform=\"translate(%.0f %.0f) "
                          "scale(%.3f)\"/>",
                          kLegendX + 9, y_ + 10, 6.0 / std::max(6.0, 1.4 * R())),
                   "workshop", plan_.hasWorkshop ? 1 : 0);
        out += Note("A tick points where an object faces; north is up.");

        // The load-order section appears only when the plan carries a compatibility check.
        if (const Compatibility* c = plan_.compatibility) {
            out += Heading("Load order");
            if (c->AllPresent()) {
                out += Note("All " + Plural(c->pluginsNeeded, "plugin", "plugins") +
                            " the blueprint needs are present.");
            } else {
                std::size_t unlisted = 0, unlistedItems = 0;
                for (std::size_t k = 0; k < c->missing.size(); ++k) {
                    const MissingPlugin& m = c->missing[k];
                    // Missing plugins past the first 20 are folded into one row, which is flagged
                    // "missing".
                    if (k >= kLegendPlugins) {
                        ++unlisted, unlistedItems += m.items;
                        continue;
                    }
                    out += Row("legend-missing-plugin", Swatch(ClassOfPlugin(m.plugin), true),
                               PluginLabel(m.plugin), m.items, MissingFlag(m.plugin));
                }
                if (unlisted)
                    out += Row("legend-missing-plugin rest", Swatch("p-rest", true),
                               Plural(unlisted, "other plugin", "other plugins"), unlistedItems,
                               "missing");
                out += Row("legend-not-placed",
                           Format("<circle cx=\"%.0f\" cy=\"%.0f\" r=\"5\" fill=\"#888888\" "
                                  "stroke=\"%s\" stroke-width=\"2\"/>",
                                  kLegendX + 9, y_ + 10, kMissingColour),
                           "objects that would not be placed", c->itemsNotPlaced);
            }
        }

        // unplaced counts items without a finite position; headless counts drawn items without a
        // finite rotation.
        std::size_t unplaced = 0, headless = 0;
        for (const PlanMark& m : plan_.items) {
            unplaced += !m.placed;
            headless += m.placed && !m.hasHeading;
        }
        // The Notes section appears only when something is left out or drawn incomplete, or when
        // the workshop is absent or not drawn.
        if (unplaced || headless || plan_.unreadableItems ||
            !(plan_.hasWorkshop && plan_.workshop.placed)) {
            out += Heading("Notes");
            if (unplaced)
                out += Note(Plural(unplaced, "object", "objects") +
                            " not drawn: position not a finite number.");
            if (headless)
                out += Note(Plural(headless, "object", "objects") +
                            " without a tick: rotation not a finite number.");
            if (plan_.unreadableItems)
                out += Note(Plural(plan_.unreadableItems, "object", "objects") +
                            " not drawn: the reader returned None for them.");
            if (!plan_.hasWorkshop)
                out += Note("No workshop in the blueprint.");
            else if (!plan_.workshop.placed)
                out += Note("Workshop not drawn: position not a finite number.");
        }
        out += "</g>\n";
        // Svg reads this value to set the picture's height, so Legend must run before the height
        // is computed.
        legendBottom_ = y_;
        return out;
    }

    const SettlementPlan& plan_;
    const View view_;
};

}  // namespace

// Each call builds a fresh Writer, so no state carries over from one picture to the next.
std::string PlanSvg(const SettlementPlan& plan) {
    return Writer(plan).Svg();
}

}  // namespace korvane_tool
