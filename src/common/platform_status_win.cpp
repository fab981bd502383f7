#include <windows.h>

#include "common/platform_status.h"

namespace quillmere::platform {

std::string Status::Reason() const {
    if (ok()) return {};
    char buffer[512];
    DWORD length =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code_,
                       MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer, sizeof buffer, nullptr);
    // The system's texts end in a full stop and a line break, which a log
    // line does not want in its middle.
    while (length > 0 && (buffer[length - 1] == '\r' || buffer[length - 1] == '\n' ||
                          buffer[length - 1] == ' ' || buffer[length - 1] == '.')) {
        --length;
    }
    const std::string text = length > 0 ? std::string(buffer, length) : "unknown error";
    return std::string(call_) + ": " + text;
}

Status LastError(const char* call) {
    return Status::Failure(call, GetLastError());
}

}  // namespace quillmere::platform
