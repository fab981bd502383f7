// Type information: one object per script object type (Form, ObjectReference)
// and per declared script struct type. The host keeps them for the life of
// the process; references handed to the plug-in are counted so a look-up
// whose reference is never given back shows.
#include <list>

#include "slot_tables.h"

namespace korvane::sim {

namespace {

// Creates and tracks the type-information objects handed to the plug-in: two object types built on
// the first look-up, and struct types declared per machine. Every object made goes into one live
// set, which IsTypeInfo and TypeInfoOfWord check before any word is treated as type information,
// including array words with the low bit set. Declared types are never freed; redeclaring or
// forgetting only marks the old object retired and drops it from the machine's map. AddRef and
// Release adjust a per-object count and a process-wide total that TypeInfoRefs reports.
constexpr uint64_t kTypeMagic = 0x5459504549'4E464FULL;

struct TypeState {
    std::mutex mutex;
    // Every type-information object ever made; nothing is removed, so words held by old cells stay
    // recognisable.
    std::set<const TypeInfo*> all;
    std::map<uint32_t, TypeInfo*> objectTypes;
    // A list, so each member vector keeps its address when more are added; TypeInfo::members
    // points into these vectors.
    std::list<std::vector<uint64_t>> memberStorage;
    uint64_t handedRefs = 0;
};

TypeState& State() {
    static auto* state = new TypeState;
    return *state;
}

void AddRef(TypeInfo* info) {
    TypeInfoAddRef(info);
}
void Release(TypeInfo* info) {
    TypeInfoRelease(info);
}
uint32_t Kind(TypeInfo* info) {
    // Checks the pointer against the live set before kind is read.
    TypeInfoOfWord(reinterpret_cast<uint64_t>(info), "type information Kind");
    return info->kind;
}

const abi::AnyFn* TypeTable() {
    static const auto table = MakeTable<TableTag::TypeInfo, abi::typeinfo::kSlotCount>({
        {abi::typeinfo::kAddRef, Slot(&AddRef)},
        {abi::typeinfo::kRelease, Slot(&Release)},
        {abi::typeinfo::kKind, Slot(&Kind)},
    });
    return table.data();
}

// Caller holds the state lock.
TypeInfo* NewTypeInfo(TypeState& state, uint32_t kind, std::string_view name) {
    auto* info = new TypeInfo{};
    info->table = TypeTable();
    info->kind = kind;
    // Acquired as a Host holder, so this reference stays out of the string cache's count of live
    // counted references.
    info->name = StringAcquire(name, StringHolder::Host);  // for good
    info->magic = kTypeMagic;
    state.all.insert(info);
    return info;
}

}  // namespace

TypeInfo* ObjectTypeInfo(uint32_t formType) {
    TypeState& state = State();
    std::lock_guard lock(state.mutex);
    // Built under the lock on the first call only: form type 0 is Form and 64 is ObjectReference,
    // and any other form type gets nullptr.
    if (state.objectTypes.empty()) {
        for (auto [type, name] : {std::pair<uint32_t, const char*>{0, "Form"},
                                  std::pair<uint32_t, const char*>{64, "ObjectReference"}}) {
            TypeInfo* info = NewTypeInfo(state, abi::typeinfo::kKindObject, name);
            info->formType = type;
            state.objectTypes.emplace(type, info);
        }
    }
    auto it = state.objectTypes.find(formType);
    return it == state.objectTypes.end() ? nullptr : it->second;
}

TypeInfo* StructTypeInfo(const MachineState& machine, std::string_view scriptName) {
    TypeState& state = State();
    std::lock_guard lock(state.mutex);
    auto it = machine.structTypes.find(scriptName);
    return it == machine.structTypes.end() ? nullptr : it->second;
}

// Struct types stay allocated for the life of the process: structs and
// cells made with an older declaration still point at theirs.
void DeclareStructType(MachineState& machine, const std::string& name,
                       const std::vector<uint64_t>& memberTypes) {
    TypeState& state = State();
    std::lock_guard lock(state.mutex);
    auto it = machine.structTypes.find(name);
    if (it != machine.structTypes.end()) {
        it->second->retired = 1;  // look-ups find the new declaration from now on
        machine.structTypes.erase(it);
    }
    TypeInfo* info = NewTypeInfo(state, abi::typeinfo::kKindStruct, name);
    // Copies the member type words into storage that outlives this call; a three-member
    // declaration gives members[0..2] and memberCount 3.
    info->members = state.memberStorage.emplace_back(memberTypes).data();
    info->memberCount = static_cast<uint32_t>(memberTypes.size());
    machine.structTypes.emplace(name, info);
}

void ForgetStructTypes(MachineState& machine) {
    TypeState& state = State();
    std::lock_guard lock(state.mutex);
    // Retired objects stay in the live set, so cells still typed by them keep passing IsTypeInfo.
    for (auto& [name, info] : machine.structTypes) info->retired = 1;
    machine.structTypes.clear();
}

bool IsTypeInfo(uint64_t word) {
    // Words at or below kLastSimple are simple types, so they are rejected before the lock is
    // taken.
    if (word <= abi::type::kLastSimple) return false;
    TypeState& state = State();
    std::lock_guard lock(state.mutex);
    // The low bit is masked off, so an array word built as info|1 is recognised through its
    // element's type information.
    return state.all.count(reinterpret_cast<const TypeInfo*>(word & ~uint64_t{1})) != 0;
}

TypeInfo* TypeInfoOfWord(uint64_t word, const char* what) {
    if (!IsTypeInfo(word)) {
        Violation("%s: type word 0x%llx is neither a simple type nor type information", what,
                  static_cast<unsigned long long>(word));
    }
    return reinterpret_cast<TypeInfo*>(word & ~uint64_t{1});
}

void TypeInfoAddRef(TypeInfo* info) {
    TypeInfoOfWord(reinterpret_cast<uint64_t>(info), "type information AddRef");
    TypeState& state = State();
    std::lock_guard lock(state.mutex);
    ++info->refs;
    ++state.handedRefs;
}

void TypeInfoRelease(TypeInfo* info) {
    TypeInfoOfWord(reinterpret_cast<uint64_t>(info), "type information Release");
    TypeState& state = State();
    std::lock_guard lock(state.mutex);
    // A release with no outstanding reference reaches Violation before either count goes down.
    if (info->refs == 0) {
        Violation("type information \"%s\" released more often than it was handed out",
                  StringText(info->name).c_str());
    }
    --info->refs;
    --state.handedRefs;
}

uint64_t TypeInfoRefs() {
    TypeState& state = State();
    std::lock_guard lock(state.mutex);
    return state.handedRefs;
}

std::string TypeName(const TypeInfo* info) {
    return StringText(info->name);
}

}  // namespace korvane::sim
