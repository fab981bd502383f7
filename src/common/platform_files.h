// File-system services of the platform layer used by the blueprint writer:
// narrow (8-bit) paths, relative to the working folder or absolute. Windows
// uses the A-suffixed calls; Linux their POSIX equivalents. A call that can
// fail says why in its Status: the system's error code (a Windows error code
// on Windows, an errno value on Linux) and the call that gave it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "common/platform_status.h"

namespace quillmere::platform {

struct DirectoryEntry {
    std::string name;
    bool isDirectory = false;
    // A symbolic link or junction: removed itself, never entered.
    bool isLink = false;
};

// A folder's entries ("." and ".." included, as the system yields them).
struct DirectoryListing {
    std::vector<DirectoryEntry> entries;
    // Whether the folder could be searched at all.
    bool opened = false;
    // Success when the listing ran to its end. Otherwise why the folder could
    // not be searched, or why the listing broke off after `entries`: then
    // the folder may hold more than `entries` shows.
    Status status;
};
DirectoryListing ListDirectory(const std::string& folder);

Status SetNormalAttributes(const std::string& path);
Status DeleteOneFile(const std::string& path);
Status RemoveEmptyDirectory(const std::string& path);
// Whether the path itself is a symbolic link or junction (not followed).
bool IsLink(const std::string& path);
// Removes a link (to a file or a folder) without touching its target.
Status RemoveLink(const std::string& path);

// Whether a path names the root of a drive or of the file system ("/",
// "C:\", "\\", "C:"), where clearing must never start.
bool IsRootPath(const std::string& path);

// An output file created for writing, replacing any file of that name, not
// shared with other writers while it is open.
class OutputFile {
  public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    Status Create(const std::string& path);
    // Writes every byte or reports failure. An interrupted or short write
    // goes on with the rest; a write that takes nothing is a full disk.
    Status WriteAll(const char* data, std::size_t size);
    // Flushes and closes; a failure when the system reports the data not
    // written.
    Status Close();

  private:
#if defined(_WIN32)
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

// Moves a file, replacing the destination if it exists.
Status MoveFileReplacing(const std::string& from, const std::string& to);

// The local time now, in the form of the C runtime's broken-down time.
std::tm LocalTimeNow();

}  // namespace quillmere::platform
