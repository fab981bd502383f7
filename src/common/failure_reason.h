#pragma once

#include "common/platform_status.h"

namespace quillmere {

// Writes why a platform call failed, as an error line of its own
// ("reason: <text> (system error N)") right after the line that says what
// failed; nothing for a success, so a caller need not ask first.
void LogFailureReason(const platform::Status& status);

}  // namespace quillmere
