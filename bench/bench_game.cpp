/*
 * Builds the one game all benchmarks share and turns item counts into exports and blueprints. The
 * constructor makes a temporary working folder, moves the process into it, starts the session with
 * a fixed load order and adds the player, workshop and 400 base forms to the host. ScriptFor
 * builds, once per item count, the argument values of a whole export in 128-item batches. Export
 * replays those values through the natives in a fixed order. BlueprintOf runs the export and then
 * copies the written file into a separate slot, so that later exports of the same size cannot
 * clear it.
 */
#include "bench_game.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "mod_folders.h"

namespace quillmere_bench {
namespace {

namespace fs = std::filesystem;

// Base forms come from the game and four add-ons, most from the game.
constexpr int kBaseForms = 400;
// The plug-in's load-order index is ORed into the top byte of these IDs in the constructor.
constexpr uint32_t kFirstBaseId = 0x00010000;
// Reference i gets ID kFirstReferenceId + i, so every script built for any size sees the same
// reference for the same index.
constexpr uint32_t kFirstReferenceId = 0x00200000;

// There are 32 names, chosen by index modulo 32; one holds a double quote and one a byte outside
// ASCII.
const char* const kNames[] = {
    "Wooden Chair",
    "Metal Shack Wall",
    "Generator - Large",
    "Water Purifier",
    "Floor Lamp",
    "Potted Plant",
    "Fence - Wood",
    "Power Conduit",
    "Turret - Heavy",
    "Bed",
    "Workbench",
    "Vegetable Garden",
    "Crate of Supplies",
    "Metal Stairs",
    "Caf\xE9 Sign",
    "Brahmin Trough",
    "Wall Light",
    "Shelf",
    "Radio Beacon",
    "Concrete Foundation",
    "Doorway - Warehouse",
    "Weapons Workbench",
    "Desk",
    "Rug",
    "Table - Dining",
    "Picture Frame",
    "Neon Letter \"Q\"",
    "Scavenging Station",
    "Guard Post",
    "Siren",
    "Junk Fence",
    "Barrel Fire",
};

// Every 17th placed object has no name of its own.
std::optional<std::string> ReferenceName(int i) {
    // Indices 16, 33, 50 and so on get no name.
    if (i % 17 == 16) return std::nullopt;
    // For example, i = 40 gives kNames[8], "Turret - Heavy".
    return std::string(kNames[i % (sizeof kNames / sizeof kNames[0])]);
}

// Positions and rotations with all the digits a float has, as in a game.
float Coordinate(int i, int axis) {
    // With i = 1 and axis 0, spread is 37 and the result is (37 - 30000) * 0.731, about -21902.95.
    // Because spread lies in [0, 60000), every value stays within about ±21930; even i = 99999
    // with the largest factor, 59, fits in an int.
    const int spread = (i * (37 + axis * 11) + axis * 977) % 60000;
    return static_cast<float>(spread - 30000) * 0.731f + 0.1f * static_cast<float>(axis);
}
float Rotation(int i, int axis) {
    // The angle lies in [0, 360) plus a quarter per axis. For i = 30 and axis 1, (30 * 20) % 360 =
    // 240, giving 240.25.
    return static_cast<float>((i * (13 + axis * 7)) % 360) + 0.25f * static_cast<float>(axis);
}

// Calls make(i) for each i in [from, to), in order; `to` must not be below `from`.
template <typename T, typename Make>
std::vector<T> Slice(int from, int to, Make make) {
    std::vector<T> values;
    values.reserve(static_cast<std::size_t>(to - from));
    for (int i = from; i < to; ++i) values.push_back(make(i));
    return values;
}

// Any count other than the three benchmark sizes shares slot 9. BlueprintOf adds 3 to reach the
// slot it copies into.
int SlotFor(int itemCount) {
    switch (itemCount) {
        case 1000:
            return 1;
        case 10000:
            return 2;
        case 100000:
            return 3;
        default:
            return 9;
    }
}

}  // namespace

// An unopened file streams no characters, so the result is empty.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Initialisation of a function-local static runs once, even with concurrent callers. If the
// constructor throws, the static stays unset and the next call tries again.
BenchGame& BenchGame::Get() {
    // Never destroyed: the plug-in stays loaded until the process ends.
    static BenchGame* game = new BenchGame();
    return *game;
}

BenchGame::BenchGame() {
    // mkdtemp overwrites the XXXXXX in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/quillmere-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("cannot make a working folder");
    workDir_ = pattern;
    // From here on, every relative path (the "other" folder, the slot folders) resolves inside
    // workDir_.
    fs::current_path(workDir_);
    // The debug log goes into the working folder, not the user's documents.
    setenv("XDG_DOCUMENTS_DIR", (workDir_ + "/Documents").c_str(), 1);
    // std::atexit takes a plain function pointer, so the lambda cannot capture; it reads the path
    // from this static instead.
    static std::string removeAtExit;
    removeAtExit = workDir_;
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(removeAtExit, ignored);
    });

    std::string error;
    // If the session does not start, its error text becomes the exception message.
    if (!session_.Start({.loadOrder = {"Korvane.esm", "DLCRobot.esm", "DLCworkshop01.esm",
                                       "DLCCoast.esm", "DLCworkshop02.esm", "DLCworkshop03.esm"}},
                        &error))
        throw std::runtime_error(error);
    player_ = host_.AddReference(0x00000014, "Settler");
    worldspace_ = host_.AddForm(0x00001A2B);
    location_ = host_.AddLocation(0x0001F000, "Sanctuary Hills");
    workshop_ = host_.AddReference(0x000249E3, std::nullopt);
    workshopBase_ = host_.AddForm(0x0001F4A2);
    // k % 10 in 0..5 maps to index 0 and 6..9 maps to indices 2..5. For k = 17: 7 → 3, so the ID
    // is 0x03010011.
    for (int k = 0; k < kBaseForms; ++k) {
        const uint32_t plugin = k % 10 < 6 ? 0u : static_cast<uint32_t>(k % 10 - 4);
        baseForms_.push_back(host_.AddForm((plugin << 24) | (kFirstBaseId + k)));
    }

    // This path is relative and so lands inside workDir_.
    otherBlueprint_ = "other/bp_other.json";
    fs::create_directories("other");
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // any read.
    std::ofstream(otherBlueprint_) << "{\"header\": {\"player_name\": \"Other\"}}\n";
}

// This only ever grows references_, so a larger count reuses the references made for smaller ones.
void BenchGame::AddReferencesUpTo(int itemCount) {
    for (int i = static_cast<int>(references_.size()); i < itemCount; ++i) {
        references_.push_back(
            host_.AddReference(kFirstReferenceId + static_cast<uint32_t>(i), ReferenceName(i)));
    }
}

ExportScript BenchGame::MakeScript(int itemCount) {
    // Must run first, because the lambdas below index references_ up to itemCount - 1.
    AddReferencesUpTo(itemCount);
    ExportScript s;
    s.itemCount = itemCount;
    s.slotFolder = korvane::SlotFolder(SlotFor(itemCount));
    s.init = {ScriptValue::Reference(player_), ScriptValue::Float(1.5f), ScriptValue::Int(0)};
    s.header = {ScriptValue::Int(itemCount), ScriptValue::FormValue(worldspace_),
                ScriptValue::FormValue(location_)};
    s.workshop = {ScriptValue::Reference(workshop_), ScriptValue::FormValue(workshopBase_),
                  ScriptValue::Float(-80.5f),        ScriptValue::Float(1024.5f),
                  ScriptValue::Float(16.5f),         ScriptValue::Float(0.0f),
                  ScriptValue::Float(0.0f),          ScriptValue::Float(179.9f)};
    s.store = {ScriptValue::String(s.slotFolder)};
    // 10,000 items make 79 batches, and the last holds 10000 - 78 * 128 = 16 items.
    for (int from = 0; from < itemCount; from += kBatch) {
        const int to = std::min(itemCount, from + kBatch);
        std::vector<ScriptValue> items;
        // For example, item 1 uses base form (7919 % 400) = 319. At 99,999 items the product stays
        // below 2^31.
        items.push_back(ScriptValue::FormArray(Slice<korvane::Form*>(from, to, [&](int i) {
            return baseForms_[static_cast<std::size_t>((i * 7919) % kBaseForms)];
        })));
        items.push_back(ScriptValue::ReferenceArray(Slice<korvane::ObjectReference*>(
            from, to, [&](int i) { return references_[static_cast<std::size_t>(i)]; })));
        // The lambda captures axis by reference, which is sound because Slice calls it before the
        // loop moves on.
        for (int axis = 0; axis < 3; ++axis) {
            items.push_back(ScriptValue::FloatArray(
                Slice<float>(from, to, [&](int i) { return Coordinate(i, axis); })));
        }
        for (int axis = 0; axis < 3; ++axis) {
            items.push_back(ScriptValue::FloatArray(
                Slice<float>(from, to, [&](int i) { return Rotation(i, axis); })));
        }
        s.itemBatches.push_back(std::move(items));

        std::vector<ScriptValue> props;
        // Flag f is 1 on items whose index divides by divisors[f]. Divisor 1 marks every item, and
        // 3 marks items 0, 3, 6 and so on.
        const int divisors[7] = {3, 50, 1, 200, 40, 300, 500};
        for (int flag = 0; flag < 7; ++flag) {
            props.push_back(ScriptValue::IntArray(Slice<int32_t>(
                from, to, [&](int i) { return (i % divisors[flag]) == 0 ? 1 : 0; })));
        }
        // propBatches[b] pairs with itemBatches[b]; Export sends them in that pairing.
        s.propBatches.push_back(std::move(props));
    }
    return s;
}

const ExportScript& BenchGame::ScriptFor(int itemCount) {
    // operator[] inserts an empty pointer the first time. If MakeScript throws, the entry stays
    // empty and is rebuilt next time. The script lives on the heap, so the returned reference
    // stays valid.
    std::unique_ptr<ExportScript>& script = scripts_[itemCount];
    if (!script) script = std::make_unique<ExportScript>(MakeScript(itemCount));
    return *script;
}

ScriptValue BenchGame::Call(const std::string& native, const std::vector<ScriptValue>& args) {
    return session_.Call(native, args);
}

korvane::ScriptArray BenchGame::CallForArray(const std::string& native,
                                             const std::vector<ScriptValue>& args) {
    return session_.CallKeepingArray(native, args);
}

// ID 0 stands for no array; the host is asked only for the others.
uint32_t BenchGame::Count(korvane::ScriptArray array) const {
    return array.id == 0 ? 0 : host_.Storage(array).count;
}

void BenchGame::Drop(korvane::ScriptArray array) {
    host_.Drop(array);
}

bool BenchGame::Export(const ExportScript& s) {
    // Each native reports success as a nonzero int.
    bool ok = Call("Init", s.init).i != 0;
    {
        // SaveHeader echoes the export date on standard output; the
        // benchmark's own report goes there too.
        std::fflush(stdout);
        // The real standard output is kept so it can be restored after SaveHeader.
        const int saved = dup(STDOUT_FILENO);
        std::FILE* sink = std::fopen("/dev/null", "w");
        dup2(fileno(sink), STDOUT_FILENO);
        ok = Call("SaveHeader", s.header).i != 0 && ok;
        // Flushing before restoring sends anything SaveHeader buffered to /dev/null rather than to
        // the report.
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
        std::fclose(sink);
    }
    ok = Call("SaveWorkshopData", s.workshop).i != 0 && ok;
    for (std::size_t b = 0; b < s.itemBatches.size(); ++b) {
        // The call comes before `&& ok`, so a failed batch does not skip later calls.
        ok = Call("Save128Items", s.itemBatches[b]).i != 0 && ok;
        ok = Call("Save128ExtraProps", s.propBatches[b]).i != 0 && ok;
    }
    return Call("StoreDataToBlueprint", s.store).i != 0 && ok;
}

const std::string& BenchGame::BlueprintOf(int itemCount) {
    auto found = blueprints_.find(itemCount);
    if (found != blueprints_.end()) return found->second;
    const ExportScript& script = ScriptFor(itemCount);
    if (!Export(script)) throw std::runtime_error("export failed");
    fs::path written;
    // Takes a .json file that the export wrote into its slot folder.
    for (const auto& entry : fs::directory_iterator(script.slotFolder)) {
        if (entry.path().extension() == ".json") written = entry.path();
    }
    if (written.empty()) throw std::runtime_error("no blueprint in " + script.slotFolder);
    // Exports of the same size clear their slot again, so the blueprint that
    // imports read lives in a slot of its own.
    const std::string slot = korvane::SlotFolder(SlotFor(itemCount) + 3);
    fs::create_directories(slot);
    const std::string path = slot + "/" + written.filename().string();
    fs::copy_file(written, path, fs::copy_options::overwrite_existing);
    // std::map keeps its values in place, so the returned reference stays valid as later sizes are
    // added.
    return blueprints_[itemCount] = path;
}

void BenchGame::ReadOtherBlueprint() {
    // Only the call matters; its result is discarded.
    Call("GetBlueprintHeader", {ScriptValue::String(otherBlueprint_)});
}

}  // namespace quillmere_bench
