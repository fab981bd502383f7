// The POSIX side of the platform layer spells paths as the system does.
#pragma once

#include <string>

namespace quillmere::platform {

// Windows paths reach the library too (scripts and the game write them): a
// backslash separates like a slash.
inline std::string NativePath(std::string path) {
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

}  // namespace quillmere::platform
