// The host contract takes every call's argument types from its declarations:
// a wrong pointer, a narrowing integer or a missing argument to a routine, a
// slot or a field must not compile. Each table below pairs calls that must
// compile with the near misses that must not, so a check that stops working
// fails the build here instead of a call misbehaving inside the game.
#include "vm/host_interface.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "vm/vm_value.h"

namespace quillmere {
namespace {

template <const auto& Routine, typename... Args>
inline constexpr bool kRoutineTakes = std::is_invocable_v<decltype(Routine), Args...>;

template <const auto& Slot, typename Object, typename... Args>
inline constexpr bool kSlotTakes = requires(Object object, Args... args) {
    host::CallSlot(object, Slot, args...);
};

template <const auto& Field, typename Owner, typename Value>
inline constexpr bool kFieldWrites = requires(Owner* owner, Value value) {
    Field.Write(owner, value);
};
template <const auto& Field, typename Owner>
inline constexpr bool kFieldReads = requires(const Owner* owner) {
    Field.Read(owner);
};

namespace routine = host::routine;

// ---- Routines ------------------------------------------------------------------------------
// Pointers: exactly the declared kind; T* passes for const T*, never the reverse.
static_assert(kRoutineTakes<routine::ValueCleanUp, VMValue*>);
static_assert(!kRoutineTakes<routine::ValueCleanUp, const VMValue*>);
static_assert(!kRoutineTakes<routine::ValueCleanUp, Identifier*>);
static_assert(!kRoutineTakes<routine::ValueCleanUp, void*>);
static_assert(kRoutineTakes<routine::ValueAssign, VMValue*, VMValue*>);
static_assert(!kRoutineTakes<routine::ValueAssign, const VMValue*, VMValue*>);
static_assert(kRoutineTakes<routine::StringFromText, StringCacheEntry**, const char*>);
static_assert(!kRoutineTakes<routine::StringFromText, StringCacheEntry* const*, const char*>);
static_assert(!kRoutineTakes<routine::StringFromText, StringCacheEntry*, const char*>);
// A derived object passes for its base, a base never for a derived one.
static_assert(kRoutineTakes<routine::ReferenceDisplayName, TESObjectREFR*>);
static_assert(!kRoutineTakes<routine::ReferenceDisplayName, TESForm*>);
// The bind routine wants the machine's bind policy, not a handle policy.
static_assert(kRoutineTakes<routine::BindIdentifier, IdentifierBindPolicy*, Identifier*, uint64_t>);
static_assert(!kRoutineTakes<routine::BindIdentifier, HandlePolicy*, Identifier*, uint64_t>);
// The argument routines want the frame's first field, then the frame.
static_assert(kRoutineTakes<routine::HostArgumentOffset, StackFrameHead*, StackFrame*>);
static_assert(!kRoutineTakes<routine::HostArgumentOffset, StackFrame*, StackFrame*>);
static_assert(!kRoutineTakes<routine::HostArgumentOffset, StackFrame*>);

// Integers: widening passes, narrowing (a sign, a width, a float) does not.
static_assert(kRoutineTakes<routine::HeapAllocate, HeapObject*, uint64_t, uint32_t, bool>);
static_assert(kRoutineTakes<routine::HeapAllocate, HeapObject*, uint32_t, uint32_t, bool>);
static_assert(!kRoutineTakes<routine::HeapAllocate, HeapObject*, int64_t, uint32_t, bool>);
static_assert(!kRoutineTakes<routine::HeapAllocate, HeapObject*, double, uint32_t, bool>);
static_assert(!kRoutineTakes<routine::HeapAllocate, HeapObject*, uint64_t, int, bool>);
static_assert(!kRoutineTakes<routine::HeapAllocate, HeapObject*, uint64_t, uint64_t, bool>);
static_assert(!kRoutineTakes<routine::HeapAllocate, HeapObject*, uint64_t, uint32_t, int>);
static_assert(
    kRoutineTakes<routine::HostArgumentValue, StackFrameHead*, StackFrame*, uint32_t, uint32_t>);
static_assert(
    !kRoutineTakes<routine::HostArgumentValue, StackFrameHead*, StackFrame*, uint64_t, uint32_t>);

// Count: one argument short or one too many.
static_assert(!kRoutineTakes<routine::HeapAllocate, HeapObject*, uint64_t, uint32_t>);
static_assert(!kRoutineTakes<routine::HeapFree, HeapObject*, void*>);
static_assert(!kRoutineTakes<routine::ValueCleanUp>);
static_assert(!kRoutineTakes<routine::ValueCleanUp, VMValue*, VMValue*>);

// ---- Slots -------------------------------------------------------------------------------
// The object must be the kind whose table holds the slot.
static_assert(kSlotTakes<host::vm_slot::LookupObjectType, VirtualMachine*, uint32_t, TypeInfo**>);
static_assert(!kSlotTakes<host::vm_slot::LookupObjectType, HandlePolicy*, uint32_t, TypeInfo**>);
static_assert(!kSlotTakes<host::type_slot::Kind, Identifier*>);
static_assert(kSlotTakes<host::type_slot::Kind, TypeInfo*>);
// Argument types and count come from the declaration, not from the call.
static_assert(!kSlotTakes<host::vm_slot::LookupObjectType, VirtualMachine*, uint64_t, TypeInfo**>);
static_assert(!kSlotTakes<host::vm_slot::LookupObjectType, VirtualMachine*, int, TypeInfo**>);
static_assert(!kSlotTakes<host::vm_slot::LookupObjectType, VirtualMachine*, uint32_t, TypeInfo*>);
static_assert(!kSlotTakes<host::vm_slot::LookupObjectType, VirtualMachine*, uint32_t>);
static_assert(
    kSlotTakes<host::vm_slot::NewArray, VirtualMachine*, VMValue*, uint32_t, ArrayData**>);
static_assert(
    !kSlotTakes<host::vm_slot::NewArray, VirtualMachine*, VMValue*, uint32_t, StructData**>);
static_assert(kSlotTakes<host::vm_slot::RegisterFunction, VirtualMachine*, NativeFunctionObject*>);
static_assert(!kSlotTakes<host::vm_slot::RegisterFunction, VirtualMachine*, void*>);
static_assert(kSlotTakes<host::policy_slot::HandleIsType, HandlePolicy*, uint32_t, uint64_t>);
static_assert(!kSlotTakes<host::policy_slot::HandleIsType, HandlePolicy*, uint64_t, uint64_t>);
static_assert(kSlotTakes<host::policy_slot::MakeHandle, HandlePolicy*, uint32_t, TESObjectREFR*>);
static_assert(!kSlotTakes<host::policy_slot::MakeHandle, HandlePolicy*, uint32_t, Identifier*>);
// The names the library calls by check the same way.
static_assert(
    std::is_invocable_v<decltype(host::LookupObjectType), VirtualMachine*, uint32_t, TypeInfo**>);
static_assert(
    !std::is_invocable_v<decltype(host::LookupObjectType), VirtualMachine*, int64_t, TypeInfo**>);
static_assert(!std::is_invocable_v<decltype(host::MachineHandlePolicy), HandlePolicy*>);
static_assert(!std::is_invocable_v<decltype(host::TypeRelease), Identifier*>);

// ---- Fields -------------------------------------------------------------------------------
static_assert(kFieldWrites<host::layout::ArrayCount, ArrayData, uint32_t>);
static_assert(!kFieldWrites<host::layout::ArrayCount, ArrayData, uint64_t>);
static_assert(!kFieldWrites<host::layout::ArrayCount, ArrayData, int>);
static_assert(!kFieldWrites<host::layout::ArrayCount, StructData, uint32_t>);
static_assert(kFieldWrites<host::layout::ArrayCells, ArrayData, VMValue*>);
static_assert(!kFieldWrites<host::layout::ArrayCells, ArrayData, const VMValue*>);
static_assert(kFieldReads<host::layout::IdentifierHandle, Identifier>);
static_assert(!kFieldReads<host::layout::IdentifierHandle, ArrayData>);
static_assert(
    std::is_same_v<decltype(host::layout::IdentifierHandle.Read(std::declval<const Identifier*>())),
                   uint64_t>);
// A struct's member cells own references: they are used in place, never copied out.
static_assert(!kFieldReads<host::layout::StructCells, StructData>);

// ---- A slot call at run time ----------------------------------------------------------------
// A stand-in policy whose every slot records which slot ran and with what.
struct SlotCall {
    std::size_t slot = 0;
    const void* object = nullptr;
    uint32_t typeId = 0;
    uint64_t handle = 0;
};
SlotCall seen;

template <std::size_t Slot>
bool Record(HandlePolicy* object, uint32_t typeId, uint64_t handle) {
    seen = {Slot, object, typeId, handle};
    return Slot % 2 == 1;
}

template <std::size_t... Slot>
std::array<void*, sizeof...(Slot)> RecordingTable(std::index_sequence<Slot...>) {
    return {reinterpret_cast<void*>(&Record<Slot>)...};
}

TEST(HostInterfaceTest, CallSlotCallsTheDeclaredSlotWithTheObjectFirst) {
    static const auto table = RecordingTable(std::make_index_sequence<16>{});
    struct {
        const void* const* table;
    } fake{table.data()};
    auto* policy = reinterpret_cast<HandlePolicy*>(&fake);

    seen = {};
    EXPECT_TRUE(host::CallSlot(policy, host::policy_slot::HandleIsType, 64u,
                               uint64_t{0x1234'5678'9ABC'DEF0}));
    EXPECT_EQ(seen.slot, host::policy_slot::HandleIsType.kIndex);
    EXPECT_EQ(seen.object, static_cast<const void*>(&fake));
    EXPECT_EQ(seen.typeId, 64u);
    EXPECT_EQ(seen.handle, 0x1234'5678'9ABC'DEF0u);

    // The name the library calls by goes through the same slot.
    seen = {};
    EXPECT_TRUE(host::HandleIsType(policy, 7u, uint64_t{9}));
    EXPECT_EQ(seen.slot, host::policy_slot::HandleIsType.kIndex);
    EXPECT_EQ(seen.typeId, 7u);
}

}  // namespace
}  // namespace quillmere
