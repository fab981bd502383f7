/*
 * POSIX answers to the folder questions. A path's identity is its device and inode, with
 * backslashes read as slashes first. PathExists uses lstat so that a dangling link still counts,
 * while IdentifyPath uses stat, which follows links.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "common/platform_folders.h"
#include "common/platform_path_posix.h"
#include "common/platform_system_calls.h"

namespace quillmere::platform {
namespace {

FileIdentity IdentityOf(const struct stat& info) {
    // high stays 0; the inode alone serves as the number.
    return {static_cast<uint64_t>(info.st_dev), 0, static_cast<uint64_t>(info.st_ino)};
}

}  // namespace

bool PathExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && systemCalls.Lstat(NativePath(path).c_str(), &info) == 0;
}

bool IdentifyPath(const std::string& path, FileIdentity& identity) {
    struct stat info {};
    if (path.empty() || systemCalls.Stat(NativePath(path).c_str(), &info) != 0) return false;
    identity = IdentityOf(info);
    return true;
}

std::vector<FileIdentity> WorkingFolderAndHolders() {
    // getcwd gives the folder's own path, links resolved; each shorter
    // prefix of it is a folder that holds it, "/" last.
    std::vector<FileIdentity> chain;
    char buffer[PATH_MAX];
    if (systemCalls.Getcwd(buffer, sizeof buffer) == nullptr) return chain;
    std::string folder = buffer;
    for (;;) {
        FileIdentity identity;
        if (IdentifyPath(folder, identity)) chain.push_back(identity);
        const std::size_t cut = folder.find_last_of('/');
        // For "/a/b" the chain is /a/b, then /a, then "/", with a cut at 0 giving "/".
        if (cut == std::string::npos || folder == "/") break;
        folder = cut == 0 ? "/" : folder.substr(0, cut);
    }
    return chain;
}

bool ResolvesToRoot(const std::string& path) {
    FileIdentity root;
    FileIdentity identity;
    // A failed stat on either side gives false.
    return IdentifyPath("/", root) && IdentifyPath(path, identity) && identity == root;
}

}  // namespace quillmere::platform
