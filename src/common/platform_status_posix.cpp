#include <cerrno>
#include <cstring>

#include "common/platform_status.h"

namespace quillmere::platform {

std::string Status::Reason() const {
    if (ok()) return {};
    // strerror is not required to be thread-safe; the GNU strerror_r gives
    // the text in (or instead of) the caller's buffer.
    char buffer[256];
    const char* text = strerror_r(static_cast<int>(code_), buffer, sizeof buffer);
    return std::string(call_) + ": " + text;
}

Status LastError(const char* call) {
    return Status::Failure(call, static_cast<uint32_t>(errno));
}

}  // namespace quillmere::platform
