// The staged store: turns the pending export into one blueprint file in the
// slot folder a script names.
//
// A player's previous blueprint must survive a failed export. So the new file
// is written completely, under its final name, into a staging folder of the
// plug-in's own inside the slot folder first (creating it there also proves
// the file system accepts the name); only then is the slot folder cleared
// and the file moved in. Any failure before the clearing leaves the slot as
// it was, and nothing outside the slot folder is ever touched.
#include "blueprint/blueprint_store.h"

#include <exception>

#include "blueprint/blueprint_catalogue.h"
#include "blueprint/blueprint_document.h"
#include "blueprint/blueprint_file_name.h"
#include "blueprint/remove_directory_tree.h"
#include "blueprint/settings.h"
#include "blueprint/slot_folder_guard.h"
#include "common/debug_log.h"
#include "common/directory_chain.h"
#include "common/platform_dirstream.h"
#include "common/platform_files.h"
#include "common/platform_folders.h"
#include "common/platform_names.h"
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
    std::vector<platform::DirectoryEntry> entries;
    uint32_t error = 0;
    if (platform::IsLink(staging) || !platform::ListDirectory(staging, entries, error)) {
        platform::RemoveLink(staging);
        return;
    }
    for (const platform::DirectoryEntry& entry : entries) {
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

// Whether a blueprint file is still directly in the folder after clearing
// (entries whose names start with "." are never cleared and not counted).
bool BlueprintLeftIn(const std::string& folder) {
    std::vector<platform::DirectoryEntry> entries;
    uint32_t error = 0;
    if (!platform::ListDirectory(folder, entries, error)) return false;
    for (const platform::DirectoryEntry& entry : entries) {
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

}  // namespace

bool StoreBlueprint(const PendingExport& record, const std::string& slotFolder) {
    const std::string filePathString = slotFolder;
    const std::string slot = SlotFolderPath(filePathString);
    if (!IsClearableSlotFolder(slot)) {
        LogError(
            "refusing to store a blueprint in the slot folder \"%s\": not a folder below the game "
            "folder",
            filePathString.c_str());
        return false;
    }

    const std::string fileNameString = BlueprintFileName(
        record.player_name, GetLocationShortName(record.settlement_name), record.export_date);
    const std::string filePathStringFull = filePathString + "/" + fileNameString;

    // A slot reached through a link becomes a real folder before anything
    // is written: nothing goes through the link, and what it points to is
    // never touched. A link the system will not let go fails the store.
    if (platform::IsLink(slot) &&
        (RemoveDirectoryTree(slot, true) != 0 || platform::IsLink(slot))) {
        LogError("failed to clear the slot folder: %s", slot.c_str());
        return false;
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
    if (!currentFile.Create(stagedFile) || !ListedAs(staging, fileNameString)) {
        currentFile.Close();
        LogError("failed to create file: %s", filePathStringFull.c_str());
        return abandon();
    }

    std::string data;
    try {
        if (ProgressLinesWanted()) LogStoreProgress(record);
        data = WriteBlueprintDocument(record);
    } catch (const std::exception& e) {
        currentFile.Close();
        LogError("failed to build the blueprint %s: %s", filePathStringFull.c_str(), e.what());
        return abandon();
    }

    const bool written = currentFile.WriteAll(data.data(), data.size());
    if (!currentFile.Close() || !written) {
        LogError("failed to write file: %s", filePathStringFull.c_str());
        return abandon();
    }

    // The new blueprint is safe on disk; now the slot may be cleared. The
    // staging folder's name starts with ".", so the clearing leaves it. A
    // blueprint that stays (Windows keeps a file another program holds open)
    // would leave the slot with two, and the list might show the old one:
    // keep the slot as it is and report the failure instead.
    RemoveDirectoryTree(slot, true);
    if (BlueprintLeftIn(slot)) {
        LogError("failed to clear the slot folder: %s", slot.c_str());
        RemoveStagingFolder(staging);
        return false;
    }
    // Within one folder tree the move is a rename. Should it fail, the new
    // blueprint stays in the staging folder rather than being deleted.
    if (!platform::MoveFileReplacing(stagedFile, filePathStringFull)) {
        LogError("failed to move file: %s to %s", stagedFile.c_str(), filePathStringFull.c_str());
        return false;
    }
    RemoveStagingFolder(staging);
    return true;
}

}  // namespace quillmere
