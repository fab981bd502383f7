/*
 * Wraps a DIR* with a Status that records why reading stopped. OpenDirectory converts the path
 * with NativePath. ReadDirectory yields names until null. ListingStatus then tells a true end from
 * a failure, and CloseDirectory frees the stream.
 */
#include <dirent.h>

#include <cerrno>
#include <string>

#include "common/platform_dirstream.h"
#include "common/platform_path_posix.h"
#include "common/platform_system_calls.h"

namespace quillmere::platform {

struct DirectoryStream {
    DIR* dir;
    Status status;
};

DirectoryStream* OpenDirectory(const char* path) {
    if (path == nullptr || *path == '\0') return nullptr;
    DIR* dir = systemCalls.Opendir(NativePath(path).c_str());
    if (dir == nullptr) return nullptr;
    // The status starts as success, so a listing that runs to its end reports ok.
    return new DirectoryStream{dir, Status()};
}

const char* ReadDirectory(DirectoryStream* stream) {
    if (stream == nullptr || stream->dir == nullptr) return nullptr;
    // readdir gives null both at the end and on failure; only errno tells
    // them apart.
    errno = 0;
    const dirent* entry = systemCalls.Readdir(stream->dir);
    // The name lives in readdir's buffer and is replaced by the next call.
    if (entry != nullptr) return entry->d_name;
    // Kept for ListingStatus, since the null return alone cannot show the failure.
    if (errno != 0) stream->status = LastError("readdir");
    return nullptr;
}

Status ListingStatus(const DirectoryStream* stream) {
    return stream == nullptr ? Status() : stream->status;
}

void CloseDirectory(DirectoryStream* stream) {
    if (stream == nullptr) return;
    if (stream->dir != nullptr) systemCalls.Closedir(stream->dir);
    delete stream;
}

}  // namespace quillmere::platform
