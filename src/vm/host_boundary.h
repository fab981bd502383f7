// Everything the host calls into the plug-in (the function objects' slots,
// the registration callback and the two exported entry points) runs beneath
// the host's own frames, which no C++ exception may unwind. Each of them is
// declared noexcept and runs its body through `Guarded`, which catches
// whatever escapes, hands the real cause to a handler that logs it, and gives
// the host a fallback result instead.
#pragma once

#include <utility>

namespace quillmere {

// The cause of the exception being handled, for a log line: the what() of a
// standard exception ("std::bad_alloc" for a failed allocation), otherwise
// "unknown exception". Call it only inside a catch handler; the text lives as
// long as the exception does.
const char* CurrentExceptionCause() noexcept;

// Returns `body()`, or, when it throws, calls `onFailure(cause)` and returns
// `fallback`.
template <typename Result, typename Body, typename OnFailure>
Result Guarded(Result fallback, Body&& body, OnFailure&& onFailure) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        std::forward<OnFailure>(onFailure)(CurrentExceptionCause());
        return fallback;
    }
}

// The same for a body without a result.
template <typename Body, typename OnFailure>
void Guarded(Body&& body, OnFailure&& onFailure) noexcept {
    try {
        std::forward<Body>(body)();
    } catch (...) {
        std::forward<OnFailure>(onFailure)(CurrentExceptionCause());
    }
}

}  // namespace quillmere
