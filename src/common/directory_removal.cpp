/*
 * Deletes a folder tree depth-first through the platform layer, removing each folder only after
 * its entries are gone and stopping at the first failure.
 */
#include "common/directory_removal.h"

#include "common/platform_files.h"

namespace quillmere {

platform::Status RemoveDirectoryTree(const std::string& folder, bool recursive) {
    // A slot folder reached through a link: remove the link, keep its target.
    if (platform::IsLink(folder)) return platform::RemoveLink(folder);

    const platform::DirectoryListing listing = platform::ListDirectory(folder);
    // An unopened folder counts as success.
    if (!listing.opened) return platform::Status();
    // A listing that breaks off fails before any deletion.
    if (!listing.status.ok()) return listing.status;

    bool leftSubFolder = false;
    for (const platform::DirectoryEntry& entry : listing.entries) {
        // Skips "." and "..", and every other dot-name.
        if (entry.name.empty() || entry.name[0] == '.') continue;
        const std::string path = folder + "\\" + entry.name;
        platform::Status result;
        if (entry.isLink) {
            result = platform::RemoveLink(path);
        } else if (entry.isDirectory) {
            if (recursive) {
                result = RemoveDirectoryTree(path, recursive);
            } else {
                // Without recursion a sub-folder keeps its parent, which is left in place with
                // success returned.
                leftSubFolder = true;
            }
        } else {
            // Attributes are cleared first so a read-only file can be deleted.
            result = platform::SetNormalAttributes(path);
            if (result.ok()) result = platform::DeleteOneFile(path);
        }
        if (!result.ok()) return result;
    }
    if (!leftSubFolder) {
        if (platform::Status result = platform::SetNormalAttributes(folder); !result.ok()) {
            return result;
        }
        return platform::RemoveEmptyDirectory(folder);
    }
    return platform::Status();
}

}  // namespace quillmere
