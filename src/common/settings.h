// Process-wide settings that scripts pass to Init. Every native reads the
// debug level to decide whether to write its progress lines; scripts may run
// natives on several threads, so it is an atomic. (The plugin version Init
// also receives belongs to the pending export.)
#pragma once

#include <atomic>
#include <cstdint>

namespace quillmere {

extern std::atomic<int32_t> debugLevel;  // 0 at load: no progress lines

inline bool ProgressLinesWanted() {
    return debugLevel.load(std::memory_order_relaxed) > 0;
}

}  // namespace quillmere
