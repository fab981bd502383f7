/*
 * Implements the file-system services over POSIX calls routed through systemCalls. Every path
 * passes through NativePath first, so backslash-separated paths work. Failures become a Status
 * that carries errno and the call's name.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/platform_files.h"
#include "common/platform_path_posix.h"
#include "common/platform_system_calls.h"

namespace quillmere::platform {
DirectoryListing ListDirectory(const std::string& folder) {
    DirectoryListing listing;
    const std::string native = NativePath(folder);
    DIR* dir = systemCalls.Opendir(native.c_str());
    if (dir == nullptr) {
        // opened stays false, so callers treat the folder as absent.
        listing.status = LastError("opendir");
        return listing;
    }
    listing.opened = true;
    // readdir gives null both at the end and on failure; only errno tells
    // them apart, so it is cleared before each call.
    for (;;) {
        errno = 0;
        const dirent* entry = systemCalls.Readdir(dir);
        if (entry == nullptr) {
            if (errno != 0) listing.status = LastError("readdir");
            break;
        }
        DirectoryEntry e;
        e.name = entry->d_name;
        struct stat info {};
        const std::string path = native + "/" + e.name;
        // lstat does not follow links, so a link to a folder is reported as a link. If lstat
        // fails, both flags stay false and the entry is handled as a plain file.
        if (systemCalls.Lstat(path.c_str(), &info) == 0) {
            e.isLink = S_ISLNK(info.st_mode);
            e.isDirectory = S_ISDIR(info.st_mode);
        }
        listing.entries.push_back(std::move(e));
    }
    systemCalls.Closedir(dir);
    return listing;
}

// POSIX has no file attributes to reset, so this always succeeds.
Status SetNormalAttributes(const std::string&) {
    return Status();
}

Status DeleteOneFile(const std::string& path) {
    return Checked(systemCalls.Unlink(NativePath(path).c_str()) == 0, "unlink");
}

Status RemoveEmptyDirectory(const std::string& path) {
    return Checked(systemCalls.Rmdir(NativePath(path).c_str()) == 0, "rmdir");
}

bool IsLink(const std::string& path) {
    struct stat info {};
    return systemCalls.Lstat(NativePath(path).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

Status RemoveLink(const std::string& path) {
    // unlink removes the link itself and leaves its target untouched.
    return DeleteOneFile(path);
}

bool IsRootPath(const std::string& path) {
    const std::string native = NativePath(path);
    if (native.empty()) return false;
    // Only a path made entirely of '/' counts as a root: "/" and "//" do, "/a" does not, and an
    // empty path does not.
    return native.find_first_not_of('/') == std::string::npos;
}

OutputFile::~OutputFile() {
    static_cast<void>(Close());
}

Status OutputFile::Create(const std::string& path) {
    // Any earlier descriptor is closed first, and its result is discarded.
    static_cast<void>(Close());
    fd_ =
        systemCalls.Open(NativePath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return Checked(fd_ >= 0, "open");
}

Status OutputFile::WriteAll(const char* data, std::size_t size) {
    // Writing before Create, or after Close, fails with EBADF.
    if (fd_ < 0) return Status::Failure("write", EBADF);
    while (size > 0) {
        const ssize_t written = systemCalls.Write(fd_, data, size);
        // An interrupted write is retried with the same bytes.
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return LastError("write");
        // A write that takes nothing of a non-empty buffer sets no errno;
        // the one cause a regular file has for it is a full device.
        if (written == 0) return Status::Failure("write", ENOSPC);
        // A partial write moves past what was taken, and the loop writes the rest.
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return Status();
}

Status OutputFile::Close() {
    if (fd_ < 0) return Status();
    const int result = systemCalls.Close(fd_);
    // The descriptor is cleared before the result is checked, so a failed close is never attempted
    // twice.
    fd_ = -1;
    return Checked(result == 0, "close");
}

Status MoveFileReplacing(const std::string& from, const std::string& to) {
    // rename replaces an existing destination in one step.
    return Checked(systemCalls.Rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0,
                   "rename");
}

std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct rather than a shared static one.
    localtime_r(&now, &local);
    return local;
}

}  // namespace quillmere::platform
