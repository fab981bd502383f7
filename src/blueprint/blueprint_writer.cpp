// StoreDataToBlueprint: turns the pending export into one blueprint file in
// the slot folder a script names.
//
// A player's previous blueprint must survive a failed export. So the new file
// is written completely, under its final name, into a staging folder of the
// plug-in's own inside the slot folder first (creating it there also proves
// the file system accepts the name); only then is the slot folder cleared
// and the file moved in. Any failure before the clearing leaves the slot as
// it was, and nothing outside the slot folder is ever touched.
#include "blueprint/blueprint_writer.h"

#include <exception>
#include <functional>

#include "blueprint/blueprint_catalogue.h"
#include "blueprint/blueprint_json.h"
#include "blueprint/export_natives.h"
#include "blueprint/slot_folder_guard.h"
#include "common/debug_log.h"
#include "common/directory_chain.h"
#include "common/directory_removal.h"
#include "common/failure_reason.h"
#include "common/float_text.h"
#include "common/platform_dirstream.h"
#include "common/platform_files.h"
#include "common/platform_folders.h"
#include "common/platform_names.h"
#include "common/settings.h"
#include "forms/place_names.h"

namespace quillmere {
namespace {

// The staging folder inside each slot folder. The slot folder is the
// plug-in's, and a name starting with "." is never cleared nor listed as a
// blueprint; the name is short, so a blueprint whose own name is as long as
// the file system allows still fits below it.
constexpr char kStagingFolder[] = ".saving";

// Removes the staging folder and what it holds, whatever it is: a folder, a
// file or a link of that name.
void RemoveStagingFolder(const std::string& staging) {
    if (!platform::PathExists(staging)) return;
    const platform::DirectoryListing listing =
        platform::IsLink(staging) ? platform::DirectoryListing() : platform::ListDirectory(staging);
    if (!listing.opened) {
        platform::RemoveLink(staging);
        return;
    }
    for (const platform::DirectoryEntry& entry : listing.entries) {
        if (entry.name == "." || entry.name == "..") continue;
        const std::string path = staging + "/" + entry.name;
        if (entry.isDirectory && !entry.isLink) {
            RemoveStagingFolder(path);
        } else {
            platform::SetNormalAttributes(path);
            platform::RemoveLink(path);
        }
    }
    platform::SetNormalAttributes(staging);
    platform::RemoveEmptyDirectory(staging);
}

// Game text becomes part of a file name: bytes that Windows refuses in a name
// or that separate paths become "_", so the file stays inside the slot folder.
std::string FileNamePiece(const std::string& text) {
    std::string piece = text;
    for (char& c : piece) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) {
            c = '_';
        }
    }
    return piece;
}

// Whether a blueprint file is still directly in the folder after clearing
// (entries whose names start with "." are never cleared and not counted).
// A listing that broke off may have missed one: that counts as one left,
// with `unread` saying why the listing broke off.
bool BlueprintLeftIn(const std::string& folder, platform::Status& unread) {
    const platform::DirectoryListing listing = platform::ListDirectory(folder);
    if (!listing.opened) return false;
    if (!listing.status.ok()) {
        unread = listing.status;
        return true;
    }
    for (const platform::DirectoryEntry& entry : listing.entries) {
        if (!entry.isDirectory && !entry.name.empty() && entry.name[0] != '.' &&
            IsBlueprintEntry(entry.name)) {
            return true;
        }
    }
    return false;
}

// Whether the folder's listing, read as the blueprint list reads slot
// folders, holds an entry of exactly this name.
bool ListedAs(const std::string& folder, const std::string& name) {
    platform::DirectoryHandle listing(platform::OpenDirectory(folder.c_str()));
    if (!listing) return false;
    while (const char* entry = platform::ReadDirectory(listing.get())) {
        if (name == entry) return true;
    }
    return false;
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

float At(const std::vector<float>& list, std::size_t i) {
    return i < list.size() ? list[i] : 0.0f;
}
uint32_t At(const std::vector<uint32_t>& list, std::size_t i) {
    return i < list.size() ? list[i] : 0u;
}
const char* At(const std::vector<BSFixedString>& list, std::size_t i) {
    return i < list.size() ? list[i].c_str() : "";
}
Json::Value Int(uint32_t value) {
    return Json::Value(static_cast<Json::Int>(value));
}
Json::Value Int(int32_t value) {
    return Json::Value(static_cast<Json::Int>(value));
}
Json::Value Real(float value) {
    return Json::Value(static_cast<double>(value));
}

}  // namespace

std::string BlueprintFileName(const std::string& playerName, const std::string& locationShortName,
                              const std::string& exportDate) {
    std::string truncatedDate = exportDate.size() >= 2 ? exportDate.substr(2) : std::string();
    ReplaceAll(truncatedDate, " ", "");
    ReplaceAll(truncatedDate, "-", "");
    ReplaceAll(truncatedDate, ":", "");
    std::string name = "bp_" + FileNamePiece(playerName) + "_" + FileNamePiece(locationShortName) +
                       "_" + truncatedDate + ".json";
    for (char& c : name) c = AsciiLower(c);
    // The catalogue lists the name back through the code page of the narrow
    // file calls: bytes that would not survive it become "_" as well, so no
    // export makes a file its own list cannot show.
    return platform::NameThatListsBack(name, '_');
}

Json::Value BuildBlueprintDocument(const PendingExport& record, bool logProgress) {
    Json::Value root;
    Json::Value& header = root["header"];
    header["export_date"] = record.export_date;
    header["item_count"] = Int(record.item_count);
    header["player_name"] = record.player_name;
    header["plugin_version"] = Real(pluginVersion.load());
    header["settlement_name"] = record.settlement_name;
    header["worldspace_id"] = record.worldspace_id;
    header["worldspace_id_dec"] = Int(record.worldspace_id_dec);
    header["worldspace_name"] = record.worldspace_name;
    header["worldspace_plugin"] = record.worldspace_plugin;

    const PendingWorkshop& w = record.workshop;
    Json::Value& workshop = root["workshop"];
    workshop["id"] = w.id;
    workshop["id_dec"] = Int(w.id_dec);
    workshop["baseid_dec"] = Int(w.baseid_dec);
    workshop["plugin"] = w.plugin;
    workshop["posX"] = Real(w.posX);
    workshop["posY"] = Real(w.posY);
    workshop["posZ"] = Real(w.posZ);
    workshop["rotX"] = Real(w.rotX);
    workshop["rotY"] = Real(w.rotY);
    workshop["rotZ"] = Real(w.rotZ);
    if (logProgress) LogWorkshopLine("StoreDataToBlueprint", w);

    const PendingItems& items = record.items;
    for (std::size_t i = 0; i < items.FormID.size(); ++i) {
        Json::Value& item = root["items"][static_cast<Json::ArrayIndex>(i)];
        const uint32_t formIdDec = At(items.FormID_dec, i);
        item["idx"] = Int(static_cast<uint32_t>(i));
        item["plugin_name"] = At(items.plugin_name, i);
        item["FormID"] = At(items.FormID, i);
        item["FormID_dec"] = Int(formIdDec);
        item["name"] = At(items.name, i);
        const float pos[6] = {At(items.posX, i), At(items.posY, i), At(items.posZ, i),
                              At(items.rotX, i), At(items.rotY, i), At(items.rotZ, i)};
        item["posX"] = Real(pos[0]);
        item["posY"] = Real(pos[1]);
        item["posZ"] = Real(pos[2]);
        item["rotX"] = Real(pos[3]);
        item["rotY"] = Real(pos[4]);
        item["rotZ"] = Real(pos[5]);
        const uint32_t flags[7] = {At(items.isPowered, i),      At(items.isGenerator, i),
                                   At(items.isCreated, i),      At(items.isActor, i),
                                   At(items.isTurret, i),       At(items.isFarmAnimal, i),
                                   At(items.isTamedCreature, i)};
        item["isPowered"] = Int(flags[0]);
        item["isGenerator"] = Int(flags[1]);
        item["isCreated"] = Int(flags[2]);
        item["isActor"] = Int(flags[3]);
        item["isTurret"] = Int(flags[4]);
        item["isFarmAnimal"] = Int(flags[5]);
        item["isTamedCreature"] = Int(flags[6]);
        if (logProgress) {
            const auto number = static_cast<int32_t>(i);
            LogMessage(
                "PapyrusQuillmere::StoreDataToBlueprint #%d item.plugin_name:%s;item.FormID:%s;"
                "item.FormID_dec:%d;item.name:%s;item.posX:%s;item.posY:%s;item.posZ:%s;"
                "item.rotX:%s;item.rotY:%s;item.rotZ:%s",
                number, At(items.plugin_name, i), At(items.FormID, i),
                static_cast<int32_t>(formIdDec), At(items.name, i), FloatText(pos[0]).c_str(),
                FloatText(pos[1]).c_str(), FloatText(pos[2]).c_str(), FloatText(pos[3]).c_str(),
                FloatText(pos[4]).c_str(), FloatText(pos[5]).c_str());
            LogMessage(
                "PapyrusQuillmere::StoreDataToBlueprint #%d item_prop.isPowered:%d;"
                "item_prop.isGenerator:%d;item_prop.isCreated:%d;item_prop.isActor:%d;"
                "item_prop.isTurret:%d;item_prop.isFarmAnimal:%d;item_prop.isTamedCreature:%d",
                number, static_cast<int32_t>(flags[0]), static_cast<int32_t>(flags[1]),
                static_cast<int32_t>(flags[2]), static_cast<int32_t>(flags[3]),
                static_cast<int32_t>(flags[4]), static_cast<int32_t>(flags[5]),
                static_cast<int32_t>(flags[6]));
        }
    }

    for (const BSFixedString& plugin : record.plugins_required) {
        header["plugins_required"].append(plugin.c_str());
    }
    if (logProgress) LogHeaderLine("StoreDataToBlueprint", record);
    return root;
}

bool StoreDataToBlueprint(StaticFunctionTag*, BSFixedString slotFolder) {
    auto access = LockPendingExport();
    const PendingExport& record = access.record;
    return StoreBlueprintFile(
        slotFolder.c_str(),
        BlueprintFileName(record.player_name, GetLocationShortName(record.settlement_name),
                          record.export_date),
        [&] { return SerializeBlueprint(BuildBlueprintDocument(record, ProgressLinesWanted())); });
}

bool StoreBlueprintFile(const std::string& filePathString, const std::string& fileNameString,
                        const std::function<std::string()>& document) {
    const std::string slot = SlotFolderPath(filePathString);
    if (!IsClearableSlotFolder(slot)) {
        LogError(
            "refusing to store a blueprint in the slot folder \"%s\": not a folder below the game "
            "folder",
            filePathString.c_str());
        return false;
    }

    const std::string filePathStringFull = filePathString + "/" + fileNameString;

    // A slot reached through a link becomes a real folder before anything
    // is written: nothing goes through the link, and what it points to is
    // never touched. A link the system will not let go fails the store.
    if (platform::IsLink(slot)) {
        const platform::Status unlinked = RemoveDirectoryTree(slot, true);
        if (!unlinked.ok() || platform::IsLink(slot)) {
            LogError("failed to clear the slot folder: %s", slot.c_str());
            LogFailureReason(unlinked);
            return false;
        }
    }

    // The new blueprint is written whole, under its final name (which also
    // proves the file system takes the name), into the staging folder inside
    // the slot folder, while the old blueprint stays where it is.
    const bool slotExisted = platform::PathExists(slot);
    const std::string staging = slot + "/" + kStagingFolder;
    const std::string stagedFile = staging + "/" + fileNameString;
    const auto abandon = [&] {
        RemoveStagingFolder(staging);
        // A slot folder this store made goes again: a failed store changes
        // nothing.
        if (!slotExisted) platform::RemoveEmptyDirectory(slot);
        return false;
    };
    // The staging name is the plug-in's own: whatever an interrupted export
    // left there goes.
    RemoveStagingFolder(staging);
    CreateDirectoriesForPath(stagedFile.c_str());
    platform::OutputFile currentFile;
    // A file the system made under another name than the one asked for (a
    // file system that shortens names it cannot hold) is no blueprint the
    // list could show: the creation failed.
    if (!currentFile.Create(stagedFile).ok() || !ListedAs(staging, fileNameString)) {
        static_cast<void>(currentFile.Close());
        LogError("failed to create file: %s", filePathStringFull.c_str());
        return abandon();
    }

    std::string data;
    try {
        data = document();
    } catch (const std::exception& e) {
        static_cast<void>(currentFile.Close());
        LogError("failed to build the blueprint %s: %s", filePathStringFull.c_str(), e.what());
        return abandon();
    }

    const platform::Status written = currentFile.WriteAll(data.data(), data.size());
    const platform::Status closed = currentFile.Close();
    if (!closed.ok() || !written.ok()) {
        LogError("failed to write file: %s", filePathStringFull.c_str());
        LogFailureReason(written.ok() ? closed : written);
        return abandon();
    }

    // The new blueprint is safe on disk; now the slot may be cleared. The
    // staging folder's name starts with ".", so the clearing leaves it. A
    // blueprint that stays (Windows keeps a file another program holds open)
    // would leave the slot with two, and the list might show the old one:
    // keep the slot as it is and report the failure instead.
    const platform::Status cleared = RemoveDirectoryTree(slot, true);
    platform::Status unread;
    if (BlueprintLeftIn(slot, unread)) {
        LogError("failed to clear the slot folder: %s", slot.c_str());
        LogFailureReason(unread.ok() ? cleared : unread);
        // A slot whose listing broke off may have lost its old blueprint to
        // a clearing that did see it: the new one stays staged, so nothing
        // is lost.
        if (unread.ok()) RemoveStagingFolder(staging);
        return false;
    }
    // Within one folder tree the move is a rename. Should it fail, the new
    // blueprint stays in the staging folder rather than being deleted.
    if (const platform::Status moved = platform::MoveFileReplacing(stagedFile, filePathStringFull);
        !moved.ok()) {
        LogError("failed to move file: %s to %s", stagedFile.c_str(), filePathStringFull.c_str());
        LogFailureReason(moved);
        return false;
    }
    RemoveStagingFolder(staging);
    return true;
}

}  // namespace quillmere
