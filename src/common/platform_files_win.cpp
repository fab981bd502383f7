/*
 * Windows file operations of the platform layer. Every call goes through the systemCalls table, so
 * a test can make it fail, and every failure comes back as a Status that names the call. The
 * listing and the single-entry removers let a caller clear a tree without entering links.
 * OutputFile writes through one handle, and MoveFileReplacing then puts the file in place of
 * another.
 */
#include <windows.h>

#include <ctime>

#include "common/platform_files.h"
#include "common/platform_system_calls.h"

namespace quillmere::platform {
DirectoryListing ListDirectory(const std::string& folder) {
    DirectoryListing listing;
    const std::string pattern = folder + "\\*.*";
    WIN32_FIND_DATAA data;
    HANDLE search = systemCalls.FindFirstFileA(pattern.c_str(), &data);
    // Only a failure to open leaves opened false, so a caller can tell that case from a listing
    // that broke off later.
    if (search == INVALID_HANDLE_VALUE) {
        listing.status = LastError("FindFirstFileA");
        return listing;
    }
    listing.opened = true;
    do {
        DirectoryEntry e;
        e.name = data.cFileName;
        e.isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // Junctions and symbolic links are reparse points; clearing removes
        // the link and never enters its target.
        e.isLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        listing.entries.push_back(std::move(e));
    } while (systemCalls.FindNextFileA(search, &data));
    // FindNextFileA ends the loop by failing. Only ERROR_NO_MORE_FILES means the listing is
    // complete; any other code keeps the entries gathered so far but marks the listing as failed.
    if (GetLastError() != ERROR_NO_MORE_FILES) listing.status = LastError("FindNextFileA");
    systemCalls.FindClose(search);
    return listing;
}

// FILE_ATTRIBUTE_NORMAL drops every other attribute, read-only included, which DeleteFileA would
// refuse.
Status SetNormalAttributes(const std::string& path) {
    return Checked(systemCalls.SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL),
                   "SetFileAttributesA");
}

Status DeleteOneFile(const std::string& path) {
    return Checked(systemCalls.DeleteFileA(path.c_str()), "DeleteFileA");
}

Status RemoveEmptyDirectory(const std::string& path) {
    return Checked(systemCalls.RemoveDirectoryA(path.c_str()), "RemoveDirectoryA");
}

bool IsLink(const std::string& path) {
    const DWORD attributes = systemCalls.GetFileAttributesA(path.c_str());
    // A path whose attributes cannot be read counts as no link.
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

Status RemoveLink(const std::string& path) {
    // A link to a folder (junction or directory symlink) goes with
    // RemoveDirectoryA, which removes the link itself; a file link with
    // DeleteFileA.
    const DWORD attributes = systemCalls.GetFileAttributesA(path.c_str());
    // When the attributes cannot be read, DeleteFileA is tried and its error is returned.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return RemoveEmptyDirectory(path);
    }
    return DeleteOneFile(path);
}

bool IsRootPath(const std::string& path) {
    std::string rest = path;
    // For example, "C:\" leaves "\" and is a root, "C:" leaves nothing and is one, "\\" is one, ""
    // is not, and "C:\x" is not.
    if (rest.size() >= 2 && rest[1] == ':') rest = rest.substr(2);
    if (rest.empty()) return path.size() >= 2;  // "C:"
    return rest.find_first_not_of("\\/") == std::string::npos;
}

OutputFile::~OutputFile() {
    // The destructor discards Close's status; call Close first to learn of a failed flush.
    static_cast<void>(Close());
}

Status OutputFile::Create(const std::string& path) {
    // Creating again closes any earlier handle. Share mode 0 keeps others out while the file is
    // open, and CREATE_ALWAYS truncates it.
    static_cast<void>(Close());
    HANDLE file = systemCalls.CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LastError("CreateFileA");
    handle_ = file;
    return Status();
}

Status OutputFile::WriteAll(const char* data, std::size_t size) {
    // A null handle_ means no Create has succeeded, or Close has already run.
    if (handle_ == nullptr) return Status::Failure("WriteFile", ERROR_INVALID_HANDLE);
    while (size > 0) {
        // Each write is capped at 2^30 bytes so the DWORD count cannot overflow; a 3 GiB buffer
        // goes out as three writes.
        const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!systemCalls.WriteFile(handle_, data, chunk, &written, nullptr)) {
            return LastError("WriteFile");
        }
        // A full disk may report success with a short count, or with none:
        // the rest is written on, and a write that takes nothing is the full
        // disk it stands for.
        if (written == 0) return Status::Failure("WriteFile", ERROR_DISK_FULL);
        data += written;
        size -= written;
    }
    return Status();
}

Status OutputFile::Close() {
    if (handle_ == nullptr) return Status();
    // Both calls run even if the flush fails, so the handle is never leaked.
    const Status flushed = Checked(systemCalls.FlushFileBuffers(handle_), "FlushFileBuffers");
    const Status closed = Checked(systemCalls.CloseHandle(handle_), "CloseHandle");
    handle_ = nullptr;
    // A flush error takes precedence over a close error.
    return flushed.ok() ? closed : flushed;
}

Status MoveFileReplacing(const std::string& from, const std::string& to) {
    return Checked(systemCalls.MoveFileExA(from.c_str(), to.c_str(),
                                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH),
                   "MoveFileExA");
}

std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    return local;
}

}  // namespace quillmere::platform
