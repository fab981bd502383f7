/*
 * Defines the table, which holds the system's own calls until a test swaps them.
 */
#include "common/platform_system_calls.h"

namespace quillmere::platform {

SystemCalls systemCalls;

}  // namespace quillmere::platform
