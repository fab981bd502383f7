// The host contract: every binary fact the library shares with the game and
// its script extender, written once, with types. Each routine is declared
// with its offset from the game's main module and its C function type; each
// operation of a host object's table with its slot and signature; each field
// the library reads or writes inside a host object with its owner, offset and
// type (vm/host_access.h). Calls take their argument types from these
// declarations, so a pointer of the wrong kind, an integer that would be
// narrowed, or a missing argument is a compile error instead of a crash
// inside the game. Nothing else in the library writes a raw offset or slot
// number. (These facts belong to one game release; docs/host-abi.md lists
// each one beside the simulated host's own transcription.)
#pragma once

#include <cstddef>
#include <cstdint>

#include "vm/host_access.h"

namespace quillmere {

// ---- Host objects, opaque to the library but for the fields below ----------
struct VirtualMachine;        // the script virtual machine
struct HandlePolicy;          // makes, checks and resolves object handles
struct IdentifierBindPolicy;  // binds a new identifier to an object's handle
struct TypeInfo;              // a script type
struct Identifier;            // the script machine's stand-in for one game object
struct ArrayData;             // a script array
struct StructData;            // a script struct
struct StringCacheEntry;      // one entry of the string cache
struct StackFrame;            // the frame of one script call
struct StackFrameHead;        // what a frame's first field points to
struct HeapObject;            // the game's heap
struct MachineHolder;         // holds the machine that runs scripts
struct LoadedPluginTable;     // the game's table of loaded plugin files
struct LoadedPlugin;          // one loaded plugin file
struct VMValue;               // a value cell (vm/vm_value.h)
struct NativeFunctionObject;  // below

// Game forms are only ever borrowed pointers into the host.
struct TESForm {};
struct TESObjectREFR : TESForm {};

namespace host {

// ---- Value cells ----------------------------------------------------------------
// A cell is 16 bytes: a type word, then a payload whose meaning the type
// word gives (vm/vm_value.h holds the cell itself).
namespace value_cell {
inline constexpr std::size_t kSize = 16;
inline constexpr std::size_t kTypeWord = 0;
inline constexpr std::size_t kPayload = 8;
}  // namespace value_cell

}  // namespace host

// Simple type codes of a cell's type word. A word above kLastSimpleType is a
// type-information pointer; bit 0 set marks an array of that type.
enum TypeCode : uint64_t {
    kTypeNone = 0,
    kTypeString = 2,  // payload: a string-cache entry, owning one reference
    kTypeInt = 3,     // payload: a signed 32-bit integer in the low half
    kTypeFloat = 4,   // payload: a 32-bit float in the low half
    kTypeBool = 5,    // payload: one byte, 0 or 1
    kTypeStringArray = 12,
    kTypeIntArray = 13,
    kTypeFloatArray = 14,
};
inline constexpr uint64_t kLastSimpleType = 17;
inline constexpr uint64_t kArrayOfTypeBit = 1;

// ---- The library's function objects, which the host calls ----------------------
// 16 bytes per parameter: name handle (the host's) and type word (ours).
struct ParamEntry {
    StringCacheEntry* name;
    uint64_t type;
};
static_assert(sizeof(ParamEntry) == 16);
static_assert(offsetof(ParamEntry, type) == 8);

// The host calls these in slot order; every one takes the object first. An
// explicit table, not a compiler vtable: g++ gives a virtual destructor two
// slots where the host expects one, and a result returned through the
// caller's slot (getReturnType) must use an explicit convention. None may let
// an exception reach the host.
struct FunctionTable {
    void (*destroy)(NativeFunctionObject*, uint32_t flags) noexcept;  // bit 0: free the memory
    StringCacheEntry** (*getName)(NativeFunctionObject*) noexcept;
    StringCacheEntry** (*getClassName)(NativeFunctionObject*) noexcept;
    StringCacheEntry** (*getAuxName)(NativeFunctionObject*) noexcept;
    uint64_t* (*getReturnType)(NativeFunctionObject*, uint64_t* out) noexcept;  // returns out
    uint16_t (*getParamCountB)(NativeFunctionObject*) noexcept;
    bool (*getParamInfo)(NativeFunctionObject*, uint32_t index, StringCacheEntry** name,
                         uint64_t* type) noexcept;
    uint16_t (*getParamCountA)(NativeFunctionObject*) noexcept;
    bool (*isNative)(NativeFunctionObject*) noexcept;
    uint8_t (*getFlagA)(NativeFunctionObject*) noexcept;
    bool (*getConstFalse)(NativeFunctionObject*) noexcept;
    uint32_t (*getConstZero)(NativeFunctionObject*) noexcept;
    uint32_t (*getValueC)(NativeFunctionObject*) noexcept;
    StringCacheEntry** (*getAuxName2)(NativeFunctionObject*) noexcept;
    void (*doNothing)(NativeFunctionObject*) noexcept;
    uint32_t (*hostForward)(NativeFunctionObject*, uint64_t, uint64_t, uint64_t, uint64_t) noexcept;
    uint32_t (*hostQuery)(NativeFunctionObject*) noexcept;
    bool (*queryIndexedNone)(NativeFunctionObject*, uint32_t, uint32_t* out) noexcept;
    bool (*hostQueryIndexed)(NativeFunctionObject*, uint32_t, void* address) noexcept;
    uint8_t (*getFlagB)(NativeFunctionObject*) noexcept;
    void (*setFlagB)(NativeFunctionObject*, uint8_t) noexcept;
    bool (*hasCallback)(NativeFunctionObject*) noexcept;
    bool (*run)(NativeFunctionObject*, VMValue* base, VirtualMachine* vm, uint32_t stackId,
                VMValue* result, StackFrame* frame) noexcept;
};
static_assert(sizeof(FunctionTable) == 23 * sizeof(void*));
static_assert(offsetof(FunctionTable, destroy) == 0 * sizeof(void*));
static_assert(offsetof(FunctionTable, getName) == 1 * sizeof(void*));
static_assert(offsetof(FunctionTable, getClassName) == 2 * sizeof(void*));
static_assert(offsetof(FunctionTable, getAuxName) == 3 * sizeof(void*));
static_assert(offsetof(FunctionTable, getReturnType) == 4 * sizeof(void*));
static_assert(offsetof(FunctionTable, getParamCountB) == 5 * sizeof(void*));
static_assert(offsetof(FunctionTable, getParamInfo) == 6 * sizeof(void*));
static_assert(offsetof(FunctionTable, getParamCountA) == 7 * sizeof(void*));
static_assert(offsetof(FunctionTable, isNative) == 8 * sizeof(void*));
static_assert(offsetof(FunctionTable, getFlagA) == 9 * sizeof(void*));
static_assert(offsetof(FunctionTable, getConstFalse) == 10 * sizeof(void*));
static_assert(offsetof(FunctionTable, getConstZero) == 11 * sizeof(void*));
static_assert(offsetof(FunctionTable, getValueC) == 12 * sizeof(void*));
static_assert(offsetof(FunctionTable, getAuxName2) == 13 * sizeof(void*));
static_assert(offsetof(FunctionTable, doNothing) == 14 * sizeof(void*));
static_assert(offsetof(FunctionTable, hostForward) == 15 * sizeof(void*));
static_assert(offsetof(FunctionTable, hostQuery) == 16 * sizeof(void*));
static_assert(offsetof(FunctionTable, queryIndexedNone) == 17 * sizeof(void*));
static_assert(offsetof(FunctionTable, hostQueryIndexed) == 18 * sizeof(void*));
static_assert(offsetof(FunctionTable, getFlagB) == 19 * sizeof(void*));
static_assert(offsetof(FunctionTable, setFlagB) == 20 * sizeof(void*));
static_assert(offsetof(FunctionTable, hasCallback) == 21 * sizeof(void*));
static_assert(offsetof(FunctionTable, run) == 22 * sizeof(void*));

// The 88 bytes the host shares with us. The host's initialisation and
// teardown routines read and write the same memory.
struct NativeFunctionObject {
    const FunctionTable* table;
    uint64_t untouched8;
    StringCacheEntry* functionName;  // filled by HostNativeInit
    StringCacheEntry* className;     // filled by HostNativeInit
    StringCacheEntry* auxName;       // the host's
    uint64_t returnType;             // type word of the native's result
    ParamEntry* paramEntries;        // set up by HostNativeInit; countA, countB follow
    uint16_t paramCountA;            // the host's
    uint16_t paramCountB;            // the host's
    uint32_t untouched60;
    uint8_t flagA;  // the host's
    uint8_t flagB;  // the host's, or SetFlagB's
    uint16_t untouched66;
    uint32_t valueC;             // the host's
    StringCacheEntry* auxName2;  // the host's
    void* callback;              // the native's plain function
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

namespace host {

// ---- Routines at hostBase + offset -------------------------------------------
namespace routine {
// Takes `size` bytes from the heap (alignment 0, aligned false); null when it declines.
inline constexpr HostRoutine<0x1AF13D0, void*(HeapObject* heap, uint64_t size, uint32_t alignment,
                                              bool aligned)>
    HeapAllocate{};
inline constexpr HostRoutine<0x1AF16E0, void(HeapObject* heap, void* block, bool aligned)>
    HeapFree{};
// Stores a new reference for `text` in `*handle`; returns `handle`.
inline constexpr HostRoutine<0x1B19A50,
                             StringCacheEntry**(StringCacheEntry** handle, const char* text)>
    StringFromText{};
// The same for a handle already in place; its old content is not released.
inline constexpr HostRoutine<0x1B19B80,
                             StringCacheEntry**(StringCacheEntry** handle, const char* text)>
    StringSetText{};
// Gives the reference back and nulls the handle.
inline constexpr HostRoutine<0x1B1ACE0, void(StringCacheEntry** handle)> StringRelease{};
// Releases what the payload names; type and payload are left as they were.
inline constexpr HostRoutine<0x26A22D0, void(VMValue* cell)> ValueCleanUp{};
// Cleans `destination` up and makes it a copy of `source` with references of its own.
inline constexpr HostRoutine<0x26A2920, VMValue*(VMValue* destination, const VMValue* source)>
    ValueAssign{};
inline constexpr HostRoutine<0x2695530, void(IdentifierBindPolicy* policy, Identifier* identifier,
                                             uint64_t handle)>
    BindIdentifier{};
// Destroys the identifier's contents; its memory is freed separately.
inline constexpr HostRoutine<0x269D910, void(Identifier* identifier)> DestroyIdentifier{};
// The reference's display name, or null.
inline constexpr HostRoutine<0x4095A0, const char*(TESObjectREFR* reference)>
    ReferenceDisplayName{};

// The host's half of every function object.
inline constexpr HostRoutine<0x26BF3C0,
                             void(NativeFunctionObject* function, const char* name,
                                  const char* className, uint32_t isStatic, uint32_t paramCount)>
    HostNativeInit{};
inline constexpr HostRoutine<0x26BF5E0, void(NativeFunctionObject* function)> HostNativeTeardown{};
// `paramTable` is the address of paramEntries inside the function object.
inline constexpr HostRoutine<0x26BF770, bool(ParamEntry** paramTable, uint32_t index,
                                             StringCacheEntry** nameOut, uint64_t* typeOut)>
    HostParamInfo{};
inline constexpr HostRoutine<0x26BEEC0, uint32_t(NativeFunctionObject* function, uint64_t a,
                                                 uint64_t b, uint64_t c, uint64_t d)>
    HostNativeForward{};
inline constexpr HostRoutine<0x26BED90, uint32_t(NativeFunctionObject* function)> HostNativeQuery{};
inline constexpr HostRoutine<0x26BEDB0,
                             bool(NativeFunctionObject* function, uint32_t number, void* address)>
    HostNativeQueryIndexed{};
// The position of this call's arguments on the machine's stack.
inline constexpr HostRoutine<0x26B5970, uint32_t(StackFrameHead* head, StackFrame* frame)>
    HostArgumentOffset{};
// The cell of argument `index` at `position`.
inline constexpr HostRoutine<0x26B59D0, VMValue*(StackFrameHead* head, StackFrame* frame,
                                                 uint32_t index, uint32_t position)>
    HostArgumentValue{};
}  // namespace routine

// ---- Objects at hostBase + offset ---------------------------------------------
namespace object {
inline constexpr HostObject<0x3857C00, HeapObject> Heap{};  // the heap itself
inline constexpr HostObject<0x585ED58, MachineHolder*> VirtualMachineHolder{};
inline constexpr HostObject<0x679C210, quillmere::HandlePolicy*> GlobalHandlePolicy{};
inline constexpr HostObject<0x585A300, LoadedPluginTable*> LoadedPlugins{};
}  // namespace object

// ---- Operations of the host's objects, by slot ---------------------------------
namespace vm_slot {
// `*out` carries one reference.
inline constexpr HostSlot<9, bool(VirtualMachine*, uint32_t formType, TypeInfo** out)>
    LookupObjectType{};
inline constexpr HostSlot<12,
                          bool(VirtualMachine*, StringCacheEntry* const* name, uint32_t* typeIdOut)>
    TypeIdOfName{};
// `*out` carries one reference.
inline constexpr HostSlot<19, bool(VirtualMachine*, StringCacheEntry* const* name, TypeInfo** out)>
    LookupStructType{};
// One hold for the caller.
inline constexpr HostSlot<23, bool(VirtualMachine*, StringCacheEntry* const* typeName,
                                   Identifier** out)>
    NewIdentifier{};
// The data carries one reference, owned by the cell that stores it.
inline constexpr HostSlot<24,
                          bool(VirtualMachine*, StringCacheEntry* const* name, StructData** out)>
    NewStruct{};
// `cell` already carries the array's type word; same ownership as NewStruct.
inline constexpr HostSlot<25, bool(VirtualMachine*, const VMValue* cell, uint32_t count,
                                   ArrayData** out)>
    NewArray{};
// Takes ownership of the function object.
inline constexpr HostSlot<27, void(VirtualMachine*, NativeFunctionObject* function)>
    RegisterFunction{};
// One hold for the caller.
inline constexpr HostSlot<31, bool(VirtualMachine*, uint64_t handle, const char* typeName,
                                   Identifier** out)>
    FindIdentifier{};
// The machine's own policy: it makes the handles of objects a native writes.
inline constexpr HostSlot<51, quillmere::HandlePolicy*(VirtualMachine*)> HandlePolicy{};
inline constexpr HostSlot<53, IdentifierBindPolicy*(VirtualMachine*)> BindPolicy{};
}  // namespace vm_slot

// Two policies answer these: the machine's (vm_slot::HandlePolicy) makes
// handles, the global one (object::GlobalHandlePolicy) reads objects back
// and keeps them for the identifier lock word.
namespace policy_slot {
inline constexpr HostSlot<1, bool(HandlePolicy*, uint32_t typeIdOrFormType, uint64_t handle)>
    HandleIsType{};
inline constexpr HostSlot<3, bool(HandlePolicy*, uint64_t handle)> HandleIsValid{};
inline constexpr HostSlot<6, uint64_t(HandlePolicy*)> InvalidHandle{};
inline constexpr HostSlot<7, uint64_t(HandlePolicy*, uint32_t formType, const TESForm* object)>
    MakeHandle{};
inline constexpr HostSlot<12, TESForm*(HandlePolicy*, uint32_t formType, uint64_t handle)>
    ObjectForHandle{};
inline constexpr HostSlot<13, void(HandlePolicy*, uint64_t handle)> PersistHandle{};
inline constexpr HostSlot<14, void(HandlePolicy*, uint64_t handle)> ReleaseHandle{};
}  // namespace policy_slot

namespace type_slot {
inline constexpr HostSlot<1, void(TypeInfo*)> AddRef{};
inline constexpr HostSlot<2, void(TypeInfo*)> Release{};
inline constexpr HostSlot<3, uint32_t(TypeInfo*)> Kind{};  // KindObject for an object type
}  // namespace type_slot

// Type-information kind of an object type (a script type standing for game
// objects); struct types report another kind.
inline constexpr uint32_t KindObject = 1;
// Form types the library converts.
inline constexpr uint32_t FormTypeForm = 0;
inline constexpr uint32_t FormTypeReference = 64;
// Only a location keeps its full name where layout::LocationFullName reads it.
inline constexpr uint8_t FormTypeLocation = 104;

// ---- Fields inside host objects ----------------------------------------------------
namespace layout {
inline constexpr HostField<MachineHolder, VirtualMachine*, 176> HolderMachine{};

inline constexpr HostField<StringCacheEntry, uint32_t, 8> StringEntryFlags{};
inline constexpr uint32_t StringEntryIndirection = 0x4000;  // flag: use StringEntryTarget
inline constexpr HostField<StringCacheEntry, const StringCacheEntry*, 16> StringEntryTarget{};
inline constexpr HostField<StringCacheEntry, char, 24> StringEntryText{};  // NUL-terminated

inline constexpr HostField<TypeInfo, StringCacheEntry*, 16> TypeInfoName{};
inline constexpr HostField<TypeInfo, uint32_t, 48> TypeInfoMemberCount{};  // struct types

inline constexpr HostField<Identifier, TypeInfo*, 8> IdentifierType{};
inline constexpr HostField<Identifier, uint64_t, 32> IdentifierHandle{};
inline constexpr HostField<Identifier, uint32_t, 40> IdentifierLock{};  // see identifier_lock

inline constexpr HostField<ArrayData, VMValue*, 24> ArrayCells{};
inline constexpr HostField<ArrayData, uint32_t, 32> ArrayCapacity{};
inline constexpr HostField<ArrayData, uint32_t, 40> ArrayCount{};

// One cell per member, in declaration order.
inline constexpr HostField<StructData, VMValue, 32> StructCells{};

inline constexpr HostField<TESForm, uint32_t, 0x14> FormId{};
inline constexpr HostField<TESForm, uint8_t, 0x1A> FormTypeCode{};
// A location's full name, null when none; other forms hold something else here.
inline constexpr HostField<TESForm, StringCacheEntry*, 0x28> LocationFullName{};

inline constexpr HostField<LoadedPluginTable, uint32_t, 0> PluginCount{};
// The plugin at each load-order index, or null.
inline constexpr HostFieldArray<LoadedPluginTable, const LoadedPlugin*, 8, 256> PluginEntries{};
inline constexpr HostField<LoadedPlugin, char, 0x58> PluginFileName{};  // NUL-terminated

// Handed to the argument routines with the frame itself.
inline constexpr HostField<StackFrame, StackFrameHead*, 0> FrameHead{};
}  // namespace layout

// ---- The identifier lock word (layout::IdentifierLock) ------------------------------
// The word counts the identifier's holders and doubles as a spin lock that
// other host threads respect, so it is changed only by compare-and-swap.
// While kBusy is set another thread is changing it: wait, yielding up to
// kSpinsBeforeSleeping times, then sleeping kSleepMilliseconds per try.
// Raising from kAlive persists the object's handle with the global policy
// (and makes it kPersisted); lowering from kPersisted releases it (kAlive).
// Each of those steps holds kBusy while the policy works.
namespace identifier_lock {
inline constexpr uint32_t kBusy = 0x80000000u;
inline constexpr uint32_t kAlive = 1;      // one holder; the handle is not persisted
inline constexpr uint32_t kPersisted = 2;  // from here on the handle is persisted
inline constexpr uint32_t kSpinsBeforeSleeping = 10000;
inline constexpr int kSleepMilliseconds = 1;
}  // namespace identifier_lock

// A script array's storage grows in steps of this many cells.
inline constexpr uint32_t kArrayGrowthStep = 10;

// ---- The library's typed access ---------------------------------------------------------
// Routines and slots the library calls as declared.
using policy_slot::HandleIsType;
using policy_slot::HandleIsValid;
using policy_slot::InvalidHandle;
using policy_slot::MakeHandle;
using policy_slot::ObjectForHandle;
using policy_slot::PersistHandle;
using policy_slot::ReleaseHandle;
using routine::BindIdentifier;
using routine::DestroyIdentifier;
using routine::ReferenceDisplayName;  // null when it has none
using routine::StringFromText;
using routine::StringRelease;
using routine::StringSetText;
using routine::ValueAssign;
using routine::ValueCleanUp;
using vm_slot::BindPolicy;
using vm_slot::FindIdentifier;
using vm_slot::LookupObjectType;
using vm_slot::LookupStructType;
using vm_slot::NewArray;
using vm_slot::NewIdentifier;
using vm_slot::NewStruct;
using vm_slot::RegisterFunction;
using vm_slot::TypeIdOfName;
inline constexpr auto MachineHandlePolicy = vm_slot::HandlePolicy;
inline constexpr auto TypeAddRef = type_slot::AddRef;
inline constexpr auto TypeRelease = type_slot::Release;
inline constexpr auto TypeKind = type_slot::Kind;

// Heap, with the heap object and the plain (unaligned) form.
void* HeapAllocate(std::size_t size);
void HeapFree(void* block);

// The text of a string-cache entry, following indirections; "" for null.
const char* StringText(const StringCacheEntry* entry);

// The holder's machine, for writes through to bound data; null when none.
VirtualMachine* CurrentMachine();
// The host's global handle policy.
HandlePolicy* GlobalHandlePolicy();

// Identifiers: the lock word's holds (identifier_lock), and the handle read
// with the lock word held so that it cannot change underneath.
void RaiseIdentifierLock(Identifier* identifier);
uint32_t LowerIdentifierLock(Identifier* identifier);  // the holds left
uint64_t ReadIdentifierHandle(Identifier* identifier);

// Forms and plugins
uint32_t FormId(const TESForm* form);
uint8_t FormTypeOf(const TESForm* form);
// A location's full name, null when it has none or when the form is no location.
StringCacheEntry* LocationFullName(const TESForm* location);
uint32_t LoadedPluginCount();
const char* LoadedPluginName(uint32_t loadOrderIndex);  // null when no plugin is loaded there

// A native's arguments, through the frame's first field.
uint32_t ArgumentOffset(StackFrame* frame);
VMValue* ArgumentValue(StackFrame* frame, uint32_t index, uint32_t position);

}  // namespace host

// ---- The script extender's records ----------------------------------------------------
// The extender lays them out; the offsets bind.

// Never throws: the extender calls it beneath its own frames.
using RegistrationCallback = bool (*)(VirtualMachine* vm) noexcept;

struct PlexorInterface {
    uint32_t notRead0;
    uint32_t runtimeVersion;
    uint64_t notRead8;
    void* (*queryInterface)(uint32_t id);
    uint32_t (*getPluginHandle)();
};
static_assert(offsetof(PlexorInterface, runtimeVersion) == 4);
static_assert(offsetof(PlexorInterface, queryInterface) == 16);
static_assert(offsetof(PlexorInterface, getPluginHandle) == 24);

struct PluginDescription {
    uint32_t descriptionVersion;
    uint32_t padding;
    const char* name;
    uint32_t version;
};
static_assert(offsetof(PluginDescription, descriptionVersion) == 0);
static_assert(offsetof(PluginDescription, name) == 8);
static_assert(offsetof(PluginDescription, version) == 16);

// What queryInterface returns for kScriptInterfaceId.
struct ScriptInterface {
    uint64_t notRead0;
    bool (*registerCallback)(RegistrationCallback callback);
};
static_assert(offsetof(ScriptInterface, registerCallback) == 8);

inline constexpr uint32_t kScriptInterfaceId = 3;
// v1.9.4: the oldest game runtime the host offsets were taken from.
inline constexpr uint32_t minimumRuntimeVersion = 0x01090040;

// The two exports the extender finds by name (C linkage) and calls once
// each, in this order. Neither lets an exception reach the extender.
using QueryEntry = bool (*)(const PlexorInterface* plexor, PluginDescription* info) noexcept;
using LoadEntry = bool (*)(const PlexorInterface* plexor) noexcept;

}  // namespace quillmere
