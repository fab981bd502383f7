#include "allocation_limit.h"

#include <cstdlib>
#include <limits>
#include <new>

namespace quillmere::testing_support {
namespace {

// The smallest request that fails in this thread; the largest size_t for none.
thread_local std::size_t failingSize = std::numeric_limits<std::size_t>::max();

void* Allocate(std::size_t size) {
    if (size >= failingSize) throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

}  // namespace

ScopedAllocationLimit::ScopedAllocationLimit(std::size_t bytes) : previous_(failingSize) {
    failingSize = bytes;
}
ScopedAllocationLimit::~ScopedAllocationLimit() {
    failingSize = previous_;
}

}  // namespace quillmere::testing_support

// Every plain and array form goes through Allocate and back to free, so the
// pairs match whichever form a library calls.
void* operator new(std::size_t size) {
    return quillmere::testing_support::Allocate(size);
}
void* operator new[](std::size_t size) {
    return quillmere::testing_support::Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return quillmere::testing_support::Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return quillmere::testing_support::Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
