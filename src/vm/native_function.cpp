/*
 * Builds the parts of a native function object that do not depend on the native's types: a slot
 * table shared by all natives, construction and destruction on the host heap, and logging for
 * failures. Slots that call into the host run inside Guarded, whose handler logs the failure with
 * the slot's name; the other slots read or write one field or return a constant.
 * CommonFunctionTable lists the slots in order, and NativeFunctionN replaces only the run slot.
 * When the host's set-up fails, ConstructFunctionObject frees the object through the same deleting
 * destroy that DestroyFunctionObject uses.
 */
#include "vm/native_function.h"

#include <new>

namespace quillmere::detail {
namespace {

using Object = NativeFunctionObject;

// The slots that call into the host's half of the object are guarded like
// every other entry from the host; what escapes is logged with the slot.
void ReportSlotFailure(const char* slot, const char* what) noexcept {
    LogError("native function %s failed: %s", slot, what);
}

// The machine destroys a function object through slot 0; bit 0 of `flags`
// asks for the memory back as well (the deleting form).
void Destroy(Object* self, uint32_t flags) noexcept {
    // HeapFree releases self, so it comes last. If the teardown throws, the lambda exits before
    // the free, and the failure is only logged.
    Guarded(
        [&] {
            host::routine::HostNativeTeardown(self);
            if ((flags & 1u) != 0) host::HeapFree(self);
        },
        [](const char* cause) { ReportSlotFailure("destroy", cause); });
}

StringCacheEntry** GetName(Object* self) noexcept {
    return &self->functionName;
}
StringCacheEntry** GetClassName(Object* self) noexcept {
    return &self->className;
}
StringCacheEntry** GetAuxName(Object* self) noexcept {
    return &self->auxName;
}
// Writes into the caller's buffer and returns that same pointer, so the result can be used
// directly.
uint64_t* GetReturnType(Object* self, uint64_t* out) noexcept {
    *out = self->returnType;
    return out;
}
uint16_t GetParamCountB(Object* self) noexcept {
    return self->paramCountB;
}
bool GetParamInfo(Object* self, uint32_t index, StringCacheEntry** name, uint64_t* type) noexcept {
    // The parameter table is paramEntries followed by the two counts.
    return Guarded(
        false, [&] { return host::routine::HostParamInfo(&self->paramEntries, index, name, type); },
        [](const char* cause) { ReportSlotFailure("parameter information", cause); });
}
uint16_t GetParamCountA(Object* self) noexcept {
    return self->paramCountA;
}
bool IsNative(Object*) noexcept {
    return true;
}
uint8_t GetFlagA(Object* self) noexcept {
    return self->flagA;
}
bool GetConstFalse(Object*) noexcept {
    return false;
}
uint32_t GetConstZero(Object*) noexcept {
    return 0;
}
uint32_t GetValueC(Object* self) noexcept {
    return self->valueC;
}
StringCacheEntry** GetAuxName2(Object* self) noexcept {
    return &self->auxName2;
}
void DoNothing(Object*) noexcept {}
// Returns 0 when the host call throws.
uint32_t HostForward(Object* self, uint64_t a, uint64_t b, uint64_t c, uint64_t d) noexcept {
    return Guarded(
        0u, [&] { return host::routine::HostNativeForward(self, a, b, c, d); },
        [](const char* cause) { ReportSlotFailure("forward", cause); });
}
uint32_t HostQuery(Object* self) noexcept {
    return Guarded(
        0u, [&] { return host::routine::HostNativeQuery(self); },
        [](const char* cause) { ReportSlotFailure("query", cause); });
}
// Always reports no result: it clears *out and returns false.
bool QueryIndexedNone(Object*, uint32_t, uint32_t* out) noexcept {
    *out = 0;
    return false;
}
bool HostQueryIndexed(Object* self, uint32_t number, void* address) noexcept {
    return Guarded(
        false, [&] { return host::routine::HostNativeQueryIndexed(self, number, address); },
        [](const char* cause) { ReportSlotFailure("indexed query", cause); });
}
uint8_t GetFlagB(Object* self) noexcept {
    return self->flagB;
}
void SetFlagB(Object* self, uint8_t value) noexcept {
    self->flagB = value;
}
bool HasCallback(Object* self) noexcept {
    return self->callback != nullptr;
}
// Placeholder for the run slot. NativeFunctionN::MakeTable replaces it with the typed Run, so a
// table left unchanged calls no native and returns false.
bool RunNothing(Object*, VMValue*, VirtualMachine*, uint32_t, VMValue*, StackFrame*) noexcept {
    return false;
}

}  // namespace

// Aggregate initialisation is positional, so this order must match FunctionTable's slot order:
// Destroy is slot 0 and RunNothing is slot 22, the last of the 23.
FunctionTable CommonFunctionTable() {
    return FunctionTable{
        &Destroy,        &GetName,      &GetClassName,     &GetAuxName,       &GetReturnType,
        &GetParamCountB, &GetParamInfo, &GetParamCountA,   &IsNative,         &GetFlagA,
        &GetConstFalse,  &GetConstZero, &GetValueC,        &GetAuxName2,      &DoNothing,
        &HostForward,    &HostQuery,    &QueryIndexedNone, &HostQueryIndexed, &GetFlagB,
        &SetFlagB,       &HasCallback,  &RunNothing,
    };
}

NativeFunctionObject* ConstructFunctionObject(const FunctionTable* table, const char* name,
                                              const char* className, uint32_t paramCount,
                                              void* callback) {
    void* memory = host::HeapAllocate(sizeof(NativeFunctionObject));
    // Nothing has been built yet, so logging and returning null is the only cleanup needed.
    if (memory == nullptr) {
        LogError("could not allocate the native function %s", name);
        return nullptr;
    }
    auto* object = static_cast<NativeFunctionObject*>(memory);
    object->table = table;
    // The name handles start empty; the host's initialisation fills in the
    // name and the class name, and manages the other two.
    object->functionName = nullptr;
    object->className = nullptr;
    object->auxName = nullptr;
    object->auxName2 = nullptr;
    host::StringFromText(&object->functionName, "");
    host::StringFromText(&object->className, "");
    host::StringFromText(&object->auxName, "");
    host::StringFromText(&object->auxName2, "");
    object->returnType = 0;
    object->paramEntries = nullptr;
    // The callback stays null while the host initialises the object. It is stored only after the
    // parameter check passes, so HasCallback is false until then.
    object->callback = nullptr;
    // Every native here is global: static, in the host's 32-bit flag.
    host::routine::HostNativeInit(object, name, className, 1u, paramCount);
    // SetUpParameters writes paramEntries[0..N-1], so a two-argument native needs the host to have
    // set paramEntries. With paramCount 0, a null pointer is accepted.
    if (paramCount > 0 && object->paramEntries == nullptr) {
        LogError("the host did not set up the parameters of the native function %s", name);
        // Uses the deleting destroy so the host's teardown undoes what HostNativeInit set up
        // before the memory is freed.
        DestroyFunctionObject(object);
        return nullptr;
    }
    object->callback = callback;
    return object;
}

void DestroyFunctionObject(NativeFunctionObject* object) {
    // Flag value 1 selects the deleting form, which also frees the memory.
    Destroy(object, 1u);
}

void ReportRunFailure(NativeFunctionObject* object, const char* what) noexcept {
    // Reads both name handles, so the object must have been fully constructed.
    LogError("native %s.%s failed: %s", host::StringText(object->className),
             host::StringText(object->functionName), what);
}

void ReportSetUpFailure(const char* name, const char* what) noexcept {
    LogError("could not set up the native function %s: %s", name, what);
}

}  // namespace quillmere::detail
