/*
 * Turns the exception being handled into log text by rethrowing and catching it.
 */
#include "vm/host_boundary.h"

#include <exception>

namespace quillmere {

const char* CurrentExceptionCause() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace quillmere
