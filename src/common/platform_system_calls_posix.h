// The POSIX file-system calls of the platform layer (see
// platform_system_calls.h). Each entry has the system call's own signature
// (open's mode made a fixed argument) and, like the call, sets errno on
// failure.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>

namespace quillmere::platform {

struct SystemCalls {
    int (*Open)(const char* path, int flags, mode_t mode) =
        [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); };
    decltype(&::write) Write = &::write;
    decltype(&::close) Close = &::close;
    decltype(&std::rename) Rename = &std::rename;
    decltype(&::unlink) Unlink = &::unlink;
    decltype(&::rmdir) Rmdir = &::rmdir;
    decltype(&::mkdir) Mkdir = &::mkdir;
    decltype(&::lstat) Lstat = &::lstat;
    decltype(&::opendir) Opendir = &::opendir;
    decltype(&::readdir) Readdir = &::readdir;
    decltype(&::closedir) Closedir = &::closedir;
};

// The table in use. Only a test's ScopedSystemCalls changes it, while no
// other thread runs library code.
extern SystemCalls systemCalls;

}  // namespace quillmere::platform
