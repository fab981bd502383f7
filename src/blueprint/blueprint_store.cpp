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
#include <functional>

#include "blueprint/blueprint_catalogue.h"
#include "blueprint/blueprint_document.h"
#include "blueprint/blueprint_file_name.h"
#include "blueprint/slot_folder_guard.h"
#include "common/debug_log.h"
#include "common/directory_chain.h"
#include "common/directory_removal.h"
#include "common/failure_reason.h"
#include "common/platform_dirstream.h"
#include "common/platform_files.h"
#include "common/platform_folders.h"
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

}  // namespace

bool StoreBlueprint(const PendingExport& record, const std::string& slotFolder) {
    return StoreBlueprintFile(
        slotFolder,
        BlueprintFileName(record.player_name, GetLocationShortName(record.settlement_name),
                          record.export_date),
        [&] {
            if (ProgressLinesWanted()) LogStoreProgress(record);
            return WriteBlueprintDocument(record);
        });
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
