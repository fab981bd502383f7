// Which folder a path reaches, as the system resolves it: the working folder
// and drive, "." and "..", repeated separators of both kinds, drive-relative
// forms, the long-path prefix, links and short names. Two spellings of one
// folder have one identity, so a decision made on identities holds for every
// spelling.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillmere::platform {

// What a path reaches on the file system (links followed): its volume and
// its number there.
struct FileIdentity {
    uint64_t volume = 0;
    uint64_t high = 0;
    uint64_t low = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// Whether anything is at the path, a link that leads nowhere included.
bool PathExists(const std::string& path);

// The identity of what the path reaches; false when it reaches nothing or
// the system will not say what it is.
bool IdentifyPath(const std::string& path, FileIdentity& identity);

// The working folder and every folder that holds it, up to the root of its
// file system. On Windows both the chain the working folder is spelt in and,
// when it passes through links, the chain of the folder itself.
std::vector<FileIdentity> WorkingFolderAndHolders();

// Whether the path, resolved as the system resolves it, names the root of a
// drive, a network share or the file system.
bool ResolvesToRoot(const std::string& path);

}  // namespace quillmere::platform
