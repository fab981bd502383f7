// Native-function objects: one per registered native, allocated on the host
// heap and owned by the virtual machine, which calls them through a table of
// 23 operations. Their 88-byte layout and the table's slots are part of the
// host contract (vm/host_interface.h); this file fills them in.
//
// No slot lets a C++ exception reach the host: every one is noexcept by type,
// and those that do more than read a field run guarded (vm/host_boundary.h).
// `Run` logs what escapes a native and leaves the result None.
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
