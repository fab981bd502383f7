// The one error convention of the platform layer: a call that can fail (on
// files, folders, moves, listings) returns a Status, which carries the
// system's own error code and the call that gave it, so a log line can say
// why something failed instead of only that it did.
#pragma once

#include <cstdint>
#include <string>

namespace quillmere::platform {

class Status {
  public:
    // Success.
    Status() = default;
    // A failure of the system call `call` (a text that lives for the whole
    // run, normally a literal) with the system's error code: errno on POSIX,
    // a Windows error code on Windows.
    static Status Failure(const char* call, uint32_t code) { return Status(call, code); }

    bool ok() const { return call_ == nullptr; }
    // The system's error code; 0 on success.
    uint32_t code() const { return code_; }
    // The failed call's name; null on success.
    const char* call() const { return call_; }
    // "<call>: <the system's text for the code>", for a log line; empty on
    // success.
    std::string Reason() const;

  private:
    Status(const char* call, uint32_t code) : call_(call), code_(code) {}
    const char* call_ = nullptr;
    uint32_t code_ = 0;
};

// The calling thread's last error (errno on POSIX, GetLastError on Windows)
// as a failure of `call`. Read it right after the call that failed.
Status LastError(const char* call);

// Success when a call's result says so, else the last error it left.
inline Status Checked(bool succeeded, const char* call) {
    return succeeded ? Status() : LastError(call);
}

}  // namespace quillmere::platform
