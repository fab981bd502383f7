// The identifier lock word: a count of the identifier's holders that doubles
// as a spin lock other host threads respect (host::identifier_lock).
#include <atomic>
#include <chrono>
#include <thread>

#include "vm/host_interface.h"

namespace quillmere::host {
namespace {

using identifier_lock::kAlive;
using identifier_lock::kBusy;
using identifier_lock::kPersisted;

std::atomic_ref<uint32_t> LockWord(Identifier* identifier) {
    return std::atomic_ref<uint32_t>(*layout::IdentifierLock.Address(identifier));
}

// Reads the word, waiting while another thread holds the busy bit: yield
// first, then sleep once waiting has gone on for long.
uint32_t ReadUnlocked(std::atomic_ref<uint32_t> word, uint32_t& spins) {
    uint32_t value = word.load();
    while ((value & kBusy) != 0) {
        if (spins > identifier_lock::kSpinsBeforeSleeping) {
            std::this_thread::sleep_for(
                std::chrono::milliseconds(identifier_lock::kSleepMilliseconds));
        } else {
            ++spins;
            std::this_thread::yield();
        }
        value = word.load();
    }
    return value;
}

}  // namespace

uint64_t ReadIdentifierHandle(Identifier* identifier) {
    auto word = LockWord(identifier);
    uint32_t spins = 0;
    for (;;) {
        uint32_t previous = ReadUnlocked(word, spins);
        if (word.compare_exchange_weak(previous, previous | kBusy)) {
            const uint64_t handle = layout::IdentifierHandle.Read(identifier);
            word.store(previous);
            return handle;
        }
    }
}

void RaiseIdentifierLock(Identifier* identifier) {
    auto word = LockWord(identifier);
    uint32_t spins = 0;
    for (;;) {
        uint32_t value = ReadUnlocked(word, spins);
        if (value == kAlive) {
            // The first extra holder persists the handle, so the host keeps
            // the object alive while a script value refers to it.
            if (word.compare_exchange_weak(value, kAlive | kBusy)) {
                PersistHandle(GlobalHandlePolicy(), layout::IdentifierHandle.Read(identifier));
                word.store(kPersisted);
                return;
            }
        } else if (word.compare_exchange_weak(value, value + 1)) {
            return;
        }
    }
}

uint32_t LowerIdentifierLock(Identifier* identifier) {
    auto word = LockWord(identifier);
    uint32_t spins = 0;
    for (;;) {
        uint32_t value = ReadUnlocked(word, spins);
        if (value == kPersisted) {
            if (word.compare_exchange_weak(value, kPersisted | kBusy)) {
                ReleaseHandle(GlobalHandlePolicy(), layout::IdentifierHandle.Read(identifier));
                word.store(kAlive);
                return kAlive;
            }
        } else if (word.compare_exchange_weak(value, value - 1)) {
            return value - 1;
        }
    }
}

}  // namespace quillmere::host
