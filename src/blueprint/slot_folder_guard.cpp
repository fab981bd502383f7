#include "blueprint/slot_folder_guard.h"

#include <algorithm>
#include <vector>

#include "common/platform_files.h"
#include "common/platform_folders.h"

namespace quillmere {
namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

}  // namespace

std::string SlotFolderPath(const std::string& slotFolder) {
    std::string path = slotFolder;
    while (path.size() > 1 && IsSeparator(path.back())) path.pop_back();
    return path;
}

bool IsClearableSlotFolder(const std::string& slot) {
    if (slot.empty() || platform::IsRootPath(slot)) return false;
    const std::size_t cut = slot.find_last_of("/\\");
    const std::string last = cut == std::string::npos ? slot : slot.substr(cut + 1);
    if (last == "." || last == "..") return false;

    if (!platform::PathExists(slot)) return true;
    if (platform::ResolvesToRoot(slot)) return false;
    platform::FileIdentity identity;
    // Something is there, but the system will not say what it reaches: a
    // link that leads nowhere is removed itself and may go; anything else
    // might be any folder, so it is not cleared.
    if (!platform::IdentifyPath(slot, identity)) return platform::IsLink(slot);
    const std::vector<platform::FileIdentity> held = platform::WorkingFolderAndHolders();
    // Without the working folder's chain nothing can be ruled out.
    if (held.empty()) return false;
    return std::find(held.begin(), held.end(), identity) == held.end();
}

}  // namespace quillmere
