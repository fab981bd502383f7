/*
 * Turns a failed platform Status into one error line with its reason and system code; a success
 * logs nothing.
 */
#include "common/failure_reason.h"

#include <string>

#include "common/debug_log.h"

namespace quillmere {

void LogFailureReason(const platform::Status& status) {
    if (status.ok()) return;
    const std::string reason = status.Reason();
    LogError("reason: %s (system error %u)", reason.c_str(), static_cast<unsigned>(status.code()));
}

}  // namespace quillmere
