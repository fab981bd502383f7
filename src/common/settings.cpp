/*
 * Defines the one shared debug level, which starts at 0: no progress lines.
 */
#include "common/settings.h"

namespace quillmere {

std::atomic<int32_t> debugLevel{0};

}  // namespace quillmere
