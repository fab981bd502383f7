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

#include <cstddef>
#include <cstdio>

namespace quillmere::platform {

struct SystemCalls {
    // The types are spelt out rather than taken from the declarations, which
    // mark some calls as never throwing and would hold a test's replacement
    // to that.
    int (*Open)(const char* path, int flags, mode_t mode) =
        [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); };
    ssize_t (*Write)(int fd, const void* data, std::size_t size) = &::write;
    int (*Close)(int fd) = &::close;
    int (*Rename)(const char* from, const char* to) = &std::rename;
    int (*Unlink)(const char* path) = &::unlink;
    int (*Rmdir)(const char* path) = &::rmdir;
    int (*Mkdir)(const char* path, mode_t mode) = &::mkdir;
    int (*Lstat)(const char* path, struct stat* info) = &::lstat;
    int (*Stat)(const char* path, struct stat* info) = &::stat;
    char* (*Getcwd)(char* buffer, std::size_t size) = &::getcwd;
    // The debug log's own file.
    std::FILE* (*Fopen)(const char* path, const char* mode) = &std::fopen;
    DIR* (*Opendir)(const char* path) = &::opendir;
    dirent* (*Readdir)(DIR* dir) = &::readdir;
    int (*Closedir)(DIR* dir) = &::closedir;
};

// The table in use. Only a test's ScopedSystemCalls changes it, while no
// other thread runs library code.
extern SystemCalls systemCalls;

}  // namespace quillmere::platform
