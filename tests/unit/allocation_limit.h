// Allocation failures on demand: while a ScopedAllocationLimit lives, every
// operator new of the calling thread that asks for at least `bytes` throws
// std::bad_alloc, as it would on a machine out of memory. The unit test
// program replaces the global operator new and delete for this
// (allocation_limit.cpp); other threads and smaller requests are untouched.
#pragma once

#include <cstddef>

namespace quillmere::testing_support {

class ScopedAllocationLimit {
  public:
    explicit ScopedAllocationLimit(std::size_t bytes);
    ~ScopedAllocationLimit();
    ScopedAllocationLimit(const ScopedAllocationLimit&) = delete;
    ScopedAllocationLimit& operator=(const ScopedAllocationLimit&) = delete;

  private:
    std::size_t previous_;
};

}  // namespace quillmere::testing_support
