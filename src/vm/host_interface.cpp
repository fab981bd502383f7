/*
 * Implements the host accessors on top of the contract's typed routines, objects and fields. Every
 * address is relative to the main-module base, read once at load. Pointers read from host memory
 * are tested for null before being followed. Counts and indices from the plugin table are held to
 * its fixed 256 entries.
 */
#include "vm/host_interface.h"

#include "common/platform.h"

namespace quillmere::host {
namespace {

// Taken once, when the host loads the library, before any entry point runs.
const uintptr_t hostBase = platform::MainModuleBase();

}  // namespace

uintptr_t Base() {
    return hostBase;
}

void* HeapAllocate(std::size_t size) {
    // Zero alignment and aligned false select the plain form; the result is null when the heap
    // declines.
    return routine::HeapAllocate(object::Heap.Address(), uint64_t{size}, 0u, false);
}

void HeapFree(void* block) {
    routine::HeapFree(object::Heap.Address(), block, false);
}

const char* StringText(const StringCacheEntry* entry) {
    if (entry == nullptr) return "";
    // An indirection entry stands for another entry; the text lives in the last one.
    while ((layout::StringEntryFlags.Read(entry) & layout::StringEntryIndirection) != 0) {
        const StringCacheEntry* target = layout::StringEntryTarget.Read(entry);
        // A null target ends the chain with "" instead of dereferencing null.
        if (target == nullptr) return "";
        entry = target;
    }
    return layout::StringEntryText.Address(entry);
}

VirtualMachine* CurrentMachine() {
    const MachineHolder* holder = object::VirtualMachineHolder.Read();
    return holder == nullptr ? nullptr : layout::HolderMachine.Read(holder);
}

HandlePolicy* GlobalHandlePolicy() {
    return object::GlobalHandlePolicy.Read();
}

uint32_t FormId(const TESForm* form) {
    return layout::FormId.Read(form);
}

uint8_t FormTypeOf(const TESForm* form) {
    return layout::FormTypeCode.Read(form);
}

StringCacheEntry* LocationFullName(const TESForm* location) {
    // The name offset holds a name only for locations, so other form types give null without
    // reading it.
    if (FormTypeOf(location) != FormTypeLocation) return nullptr;
    return layout::LocationFullName.Read(location);
}

uint32_t LoadedPluginCount() {
    const LoadedPluginTable* table = object::LoadedPlugins.Read();
    if (table == nullptr) return 0;
    const uint32_t count = layout::PluginCount.Read(table);
    constexpr auto kMax = static_cast<uint32_t>(layout::PluginEntries.kCount);
    // A host count past the declared 256 entries is clamped; for example, 300 gives 256.
    return count < kMax ? count : kMax;
}

const char* LoadedPluginName(uint32_t loadOrderIndex) {
    const LoadedPluginTable* table = object::LoadedPlugins.Read();
    // An out-of-range index, a missing table or an empty slot gives null.
    if (table == nullptr || loadOrderIndex >= layout::PluginEntries.kCount) return nullptr;
    const LoadedPlugin* plugin = layout::PluginEntries.ReadAt(table, loadOrderIndex);
    if (plugin == nullptr) return nullptr;
    return layout::PluginFileName.Address(plugin);
}

uint32_t ArgumentOffset(StackFrame* frame) {
    return routine::HostArgumentOffset(layout::FrameHead.Read(frame), frame);
}

VMValue* ArgumentValue(StackFrame* frame, uint32_t index, uint32_t position) {
    return routine::HostArgumentValue(layout::FrameHead.Read(frame), frame, index, position);
}

}  // namespace quillmere::host
