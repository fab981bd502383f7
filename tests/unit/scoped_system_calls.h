// Swaps system calls of the platform layer for a test's own until the end of
// the scope: a test puts in a call that fails (or half-succeeds) the way a
// real system does now and then, runs the library code, and sees what it
// does. The replacements are plain functions; what they need to know they
// take from the test's own variables.
#pragma once

#include "common/platform_system_calls.h"

namespace quillmere::testing_support {

class ScopedSystemCalls {
  public:
    ScopedSystemCalls() : saved_(platform::systemCalls) {}
    ~ScopedSystemCalls() { platform::systemCalls = saved_; }
    ScopedSystemCalls(const ScopedSystemCalls&) = delete;
    ScopedSystemCalls& operator=(const ScopedSystemCalls&) = delete;

    // The table in use, to replace entries in. A replacement that passes
    // some calls through reaches the system's own in a fresh SystemCalls.
    platform::SystemCalls& calls() { return platform::systemCalls; }

  private:
    platform::SystemCalls saved_;
};

}  // namespace quillmere::testing_support
