/*
 * Drives one export through the game session the way the mod's scripts are called. It sets up the
 * host's load order, forms and references from the scenario. It then calls Init, SaveHeader and
 * SaveWorkshopData, one Save128Items and Save128ExtraProps pair per batch, and finally
 * StoreDataToBlueprint. The forms and references are created before Init because the calls pass
 * them by pointer. After a successful store, LoadBlueprintList is asked for the slot's file name,
 * which gives the blueprint's path.
 */
#include "settlement_export.h"

#include <algorithm>
#include <set>

#include "mod_folders.h"

namespace korvane_tool {

namespace {

using korvane::Form;
using korvane::ObjectReference;
using korvane::ScriptValue;

// Form ids for what a scenario does not number itself (the player, the
// location, the items' placed references): ids in the range the game gives
// references it creates at run time, skipping every id the scenario uses.
class SpareFormIds {
  public:
    explicit SpareFormIds(const Scenario& s) {
        used_ = {s.workshopRef, s.workshopBase};
        if (s.worldspace) used_.insert(*s.worldspace);
        for (const ScenarioItem& item : s.items) used_.insert(item.form);
    }
    uint32_t Next() {
        while (used_.count(next_)) ++next_;
        return next_++;
    }

  private:
    std::set<uint32_t> used_;
    uint32_t next_ = 0xFF000800;
};

bool IsTrue(const ScriptValue& v) {
    // Only a Bool true counts; an Int 1 or None means a failed store.
    return v.type == korvane::ScriptType::Bool && v.i != 0;
}

template <typename T, typename Get>
std::vector<T> Column(const std::vector<ScenarioItem>& items, std::size_t begin, std::size_t end,
                      Get get) {
    std::vector<T> column;
    // Copies items [begin, end) through get, one value per item.
    for (std::size_t k = begin; k < end; ++k) column.push_back(get(items[k]));
    return column;
}

}  // namespace

std::string SlotFolder(int slot) {
    // Slot 3 gives kBlueprintsFolder followed by "3".
    return korvane::kBlueprintsFolder + std::to_string(slot);
}

ExportOutcome ExportSettlement(korvane::GameSession& game, const Scenario& s) {
    korvane::Host& host = game.Host();
    host.SetLoadOrder(s.loadOrder);
    SpareFormIds spare(s);

    // The player, then the location, then the items' references draw spare ids in this order, so
    // the same scenario always gets the same ids.
    ObjectReference* player = host.AddReference(spare.Next(), s.player);
    Form* worldspace =
        s.worldspace ? host.AddForm(*s.worldspace, korvane::FormType::Worldspace) : nullptr;
    Form* location = host.AddLocation(spare.Next(), s.location);
    std::vector<Form*> forms;
    // Forms and references are kept by item index, so each batch can slice the same range out of
    // both.
    for (const ScenarioItem& item : s.items) forms.push_back(host.AddForm(item.form));
    Form* workshopBase = host.AddForm(s.workshopBase);
    std::vector<ObjectReference*> references;
    for (const ScenarioItem& item : s.items)
        references.push_back(host.AddReference(spare.Next(), item.refName));
    // Last, so that it is a reference even if the scenario uses its id for
    // another form as well.
    ObjectReference* workshop = host.AddReference(s.workshopRef, std::nullopt);

    game.Call("Init", {ScriptValue::Reference(player), ScriptValue::Float(s.pluginVersion),
                       ScriptValue::Int(s.debugLevel)});
    game.Call("SaveHeader", {ScriptValue::Int(static_cast<int32_t>(s.items.size())),
                             ScriptValue::FormValue(worldspace), ScriptValue::FormValue(location)});
    const Vector3 &pos = s.workshopPos, &rot = s.workshopRot;
    game.Call("SaveWorkshopData",
              {ScriptValue::Reference(workshop), ScriptValue::FormValue(workshopBase),
               ScriptValue::Float(pos.x), ScriptValue::Float(pos.y), ScriptValue::Float(pos.z),
               ScriptValue::Float(rot.x), ScriptValue::Float(rot.y), ScriptValue::Float(rot.z)});

    // For example, 300 items with a batch size of 128 give three batches: 0 to 127, 128 to 255 and
    // 256 to 299. The last batch is short.
    for (std::size_t begin = 0; begin < s.items.size(); begin += s.batchSize) {
        const std::size_t end = std::min<std::size_t>(s.items.size(), begin + s.batchSize);
        auto floats = [&](auto get) {
            return ScriptValue::FloatArray(Column<float>(s.items, begin, end, get));
        };
        game.Call(
            "Save128Items",
            {ScriptValue::FormArray({forms.begin() + static_cast<std::ptrdiff_t>(begin),
                                     forms.begin() + static_cast<std::ptrdiff_t>(end)}),
             ScriptValue::ReferenceArray({references.begin() + static_cast<std::ptrdiff_t>(begin),
                                          references.begin() + static_cast<std::ptrdiff_t>(end)}),
             floats([](const ScenarioItem& i) { return i.pos.x; }),
             floats([](const ScenarioItem& i) { return i.pos.y; }),
             floats([](const ScenarioItem& i) { return i.pos.z; }),
             floats([](const ScenarioItem& i) { return i.rot.x; }),
             floats([](const ScenarioItem& i) { return i.rot.y; }),
             floats([](const ScenarioItem& i) { return i.rot.z; })});
        std::vector<ScriptValue> flags;
        // Seven Int arrays are built, one per flag in kFlagNames order, each holding that flag's
        // values for the batch.
        for (std::size_t f = 0; f < kFlagNames.size(); ++f) {
            flags.push_back(ScriptValue::IntArray(Column<int32_t>(
                s.items, begin, end, [f](const ScenarioItem& i) { return i.flags[f]; })));
        }
        game.Call("Save128ExtraProps", flags);
    }

    ExportOutcome outcome;
    outcome.slotFolder = SlotFolder(s.slot);
    outcome.stored =
        IsTrue(game.Call("StoreDataToBlueprint", {ScriptValue::String(outcome.slotFolder)}));
    // Without a store, slotFolder is set but blueprint stays unset.
    if (!outcome.stored) return outcome;  // the slot may still hold an older blueprint
    const ScriptValue slots = game.Call("LoadBlueprintList", {ScriptValue::String("")});
    // The list counts slots from 1. A slot of 0 or below wraps to a huge index and fails the bound
    // check, leaving no blueprint.
    const std::size_t index = static_cast<std::size_t>(s.slot - 1);
    if (index < slots.elements.size()) {
        const std::string& entry = slots.elements[index].s;
        // These two entries name no file, so no path is formed from them.
        if (entry != "none" && entry != "empty")
            outcome.blueprint = outcome.slotFolder + "/" + entry;
    }
    return outcome;
}

}  // namespace korvane_tool
