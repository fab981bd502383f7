// Native-function objects: one per registered native, allocated on the host
// heap and owned by the virtual machine, which calls them through a table of
// 23 operations.
//
// The table is an explicit array of function pointers in the host's slot
// order, not a compiler vtable: g++ gives a virtual destructor two slots where
// the host expects one, and results returned through a caller's slot must use
// an explicit convention. No slot lets a C++ exception reach the host: every
// one is noexcept by type, and those that do more than read a field run
// guarded (vm/host_boundary.h). `Run` logs what escapes a native and leaves
// the result None.
#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "common/debug_log.h"
#include "vm/host_boundary.h"
#include "vm/host_interface.h"
#include "vm/script_value.h"
#include "vm/vm_value.h"

namespace quillmere {

// The object a global native is called on: none. Natives receive a null
// pointer of this type first.
struct StaticFunctionTag {};

// 16 bytes per parameter: name handle (host's) and type word (ours).
struct ParamEntry {
    StringCacheEntry* name;
    uint64_t type;
};
static_assert(sizeof(ParamEntry) == 16);

struct NativeFunctionObject;

// The host calls these in slot order; every one takes the object first.
struct FunctionTable {
    void (*destroy)(NativeFunctionObject*, uint32_t flags) noexcept;            // 0
    StringCacheEntry** (*getName)(NativeFunctionObject*) noexcept;              // 1
    StringCacheEntry** (*getClassName)(NativeFunctionObject*) noexcept;         // 2
    StringCacheEntry** (*getAuxName)(NativeFunctionObject*) noexcept;           // 3
    uint64_t* (*getReturnType)(NativeFunctionObject*, uint64_t* out) noexcept;  // 4
    uint16_t (*getParamCountB)(NativeFunctionObject*) noexcept;                 // 5
    bool (*getParamInfo)(NativeFunctionObject*, uint32_t, StringCacheEntry**,
                         uint64_t*) noexcept;                           // 6
    uint16_t (*getParamCountA)(NativeFunctionObject*) noexcept;         // 7
    bool (*isNative)(NativeFunctionObject*) noexcept;                   // 8
    uint8_t (*getFlagA)(NativeFunctionObject*) noexcept;                // 9
    bool (*getConstFalse)(NativeFunctionObject*) noexcept;              // 10
    uint32_t (*getConstZero)(NativeFunctionObject*) noexcept;           // 11
    uint32_t (*getValueC)(NativeFunctionObject*) noexcept;              // 12
    StringCacheEntry** (*getAuxName2)(NativeFunctionObject*) noexcept;  // 13
    void (*doNothing)(NativeFunctionObject*) noexcept;                  // 14
    uint32_t (*hostForward)(NativeFunctionObject*, uint64_t, uint64_t, uint64_t,
                            uint64_t) noexcept;                                         // 15
    uint32_t (*hostQuery)(NativeFunctionObject*) noexcept;                              // 16
    bool (*queryIndexedNone)(NativeFunctionObject*, uint32_t, uint32_t* out) noexcept;  // 17
    bool (*hostQueryIndexed)(NativeFunctionObject*, uint32_t, void*) noexcept;          // 18
    uint8_t (*getFlagB)(NativeFunctionObject*) noexcept;                                // 19
    void (*setFlagB)(NativeFunctionObject*, uint8_t) noexcept;                          // 20
    bool (*hasCallback)(NativeFunctionObject*) noexcept;                                // 21
    bool (*run)(NativeFunctionObject*, VMValue* base, VirtualMachine* vm, uint32_t stackId,
                VMValue* result, StackFrame* frame) noexcept;  // 22
};
static_assert(sizeof(FunctionTable) == 23 * sizeof(void*));
static_assert(offsetof(FunctionTable, run) == 22 * sizeof(void*));

// The 88 bytes the host shares with us. The host's initialisation and
// teardown routines read and write the same memory.
struct NativeFunctionObject {
    const FunctionTable* table;
    uint64_t untouched8;
    StringCacheEntry* functionName;
    StringCacheEntry* className;
    StringCacheEntry* auxName;
    uint64_t returnType;
    ParamEntry* paramEntries;
    uint16_t paramCountA;
    uint16_t paramCountB;
    uint32_t untouched60;
    uint8_t flagA;
    uint8_t flagB;
    uint16_t untouched66;
    uint32_t valueC;
    StringCacheEntry* auxName2;
    void* callback;
};
static_assert(sizeof(NativeFunctionObject) == 88);
static_assert(offsetof(NativeFunctionObject, functionName) == 16);
static_assert(offsetof(NativeFunctionObject, className) == 24);
static_assert(offsetof(NativeFunctionObject, auxName) == 32);
static_assert(offsetof(NativeFunctionObject, returnType) == 40);
static_assert(offsetof(NativeFunctionObject, paramEntries) == 48);
static_assert(offsetof(NativeFunctionObject, paramCountA) == 56);
static_assert(offsetof(NativeFunctionObject, paramCountB) == 58);
static_assert(offsetof(NativeFunctionObject, flagA) == 64);
static_assert(offsetof(NativeFunctionObject, flagB) == 65);
static_assert(offsetof(NativeFunctionObject, valueC) == 68);
static_assert(offsetof(NativeFunctionObject, auxName2) == 72);
static_assert(offsetof(NativeFunctionObject, callback) == 80);

namespace detail {
// Slots 0 to 21 behave alike for every native; only Run depends on the types.
FunctionTable CommonFunctionTable();
// Allocates the object on the host heap and lays down everything but the
// typed parts; null when the heap declines or the host's set-up fails.
NativeFunctionObject* ConstructFunctionObject(const FunctionTable* table, const char* name,
                                              const char* className, uint32_t paramCount,
                                              void* callback);
void DestroyFunctionObject(NativeFunctionObject* object);
void ReportRunFailure(NativeFunctionObject* object, const char* what) noexcept;
void ReportSetUpFailure(const char* name, const char* what) noexcept;
}  // namespace detail

// One function object for every arity: the arguments are read into a tuple by
// one pack expansion over their indices (fetched in order 0..N-1), then the
// native is called once.
template <typename Base, typename Result, typename... Args>
class NativeFunctionN {
  public:
    using Callback = Result (*)(Base*, Args...);
    static constexpr uint32_t kArity = sizeof...(Args);

    // Creates the object for `callback`, named `name` in script class
    // `className`, with its parameter and result types set up for `vm`.
    static NativeFunctionObject* Create(const char* name, const char* className, Callback callback,
                                        VirtualMachine* vm) {
        NativeFunctionObject* object = detail::ConstructFunctionObject(
            &kTable, name, className, kArity, reinterpret_cast<void*>(callback));
        if (object == nullptr) return nullptr;
        return Guarded(
            static_cast<NativeFunctionObject*>(nullptr),
            [&] {
                SetUpParameters(object, vm, std::index_sequence_for<Args...>{});
                return object;
            },
            [&](const char* cause) {
                detail::ReportSetUpFailure(name, cause);
                detail::DestroyFunctionObject(object);
            });
    }

  private:
    template <std::size_t... K>
    static void SetUpParameters(NativeFunctionObject* object, VirtualMachine* vm,
                                std::index_sequence<K...>) {
        ((object->paramEntries[K].type = ScriptTraits<std::decay_t<Args>>::TypeWord(vm)), ...);
        object->returnType = ScriptTraits<Result>::TypeWord(vm);
    }

    template <std::size_t... K>
    static void ReadArguments([[maybe_unused]] std::tuple<std::decay_t<Args>...>& locals,
                              [[maybe_unused]] StackFrame* frame,
                              [[maybe_unused]] uint32_t position, std::index_sequence<K...>) {
        // A fold over the comma operator runs left to right: indices 0..N-1.
        (FromScriptValue(host::ArgumentValue(frame, static_cast<uint32_t>(K), position),
                         std::get<K>(locals)),
         ...);
    }

    static bool Run(NativeFunctionObject* self, VMValue* /*base*/, VirtualMachine* vm,
                    uint32_t /*stackId*/, VMValue* result, StackFrame* frame) noexcept {
        Guarded(
            [&] {
                const uint32_t position = host::ArgumentOffset(frame);
                std::tuple<std::decay_t<Args>...> locals;
                ReadArguments(locals, frame, position, std::index_sequence_for<Args...>{});
                auto callback = reinterpret_cast<Callback>(self->callback);
                Result value = std::apply(
                    [callback](auto&... args) {
                        return callback(static_cast<Base*>(nullptr), args...);
                    },
                    locals);
                ToScriptValue(result, value, vm);
            },
            [&](const char* cause) {
                detail::ReportRunFailure(self, cause);
                result->SetNone();
            });
        return true;
    }

    static FunctionTable MakeTable() {
        FunctionTable table = detail::CommonFunctionTable();
        table.run = &Run;
        return table;
    }
    static inline const FunctionTable kTable = MakeTable();
};

// The function-object class of a native, deduced from the native's own
// signature: the signature is written once, where the native is declared.
template <typename Callback>
struct FunctionObjectOf;
template <typename Base, typename Result, typename... Args>
struct FunctionObjectOf<Result (*)(Base*, Args...)> {
    using Type = NativeFunctionN<Base, Result, Args...>;
};

// Makes the function object of `callback`, named `name` in script class
// `className`; null when it cannot be made (logged).
using FunctionObjectMaker = NativeFunctionObject* (*)(const char* name, const char* className,
                                                      VirtualMachine* vm);
template <auto Callback>
NativeFunctionObject* MakeFunctionObject(const char* name, const char* className,
                                         VirtualMachine* vm) {
    return FunctionObjectOf<decltype(Callback)>::Type::Create(name, className, Callback, vm);
}

}  // namespace quillmere
