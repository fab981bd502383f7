// Game objects cross the script boundary as host object identifiers: a value
// cell of an object type holds a pointer to the identifier, which holds the
// object's handle. A cell's hold on its identifier is one count of the
// identifier's lock word (host::identifier_lock).
#include "vm/script_value.h"

namespace quillmere {
namespace {

TypeInfo* IdentifierType(Identifier* identifier) {
    return host::layout::IdentifierType.Read(identifier);
}

StringCacheEntry* TypeName(TypeInfo* type) {
    return host::layout::TypeInfoName.Read(type);
}

// A new identifier stands for nothing until the bind policy binds it to the
// object's handle.
void BindNewIdentifier(VirtualMachine* vm, HandlePolicy* policy, Identifier* identifier,
                       uint32_t formType, const TESForm* object) {
    TypeInfo* type = IdentifierType(identifier);
    if (type == nullptr) return;
    host::TypeAddRef(type);
    StringCacheEntry* name = TypeName(type);
    uint32_t typeId = 0;
    if (host::TypeIdOfName(vm, &name, &typeId)) {
        const uint64_t handle = host::MakeHandle(policy, formType, object);
        if (host::HandleIsType(policy, typeId, handle) || handle == host::InvalidHandle(policy)) {
            host::BindIdentifier(host::BindPolicy(vm), identifier, handle);
        }
    }
    host::TypeRelease(type);
}

}  // namespace

TypeInfo* ObjectTypeInfo(VirtualMachine* vm, uint32_t formType) {
    TypeInfo* type = nullptr;
    if (vm == nullptr || !host::LookupObjectType(vm, formType, &type) || type == nullptr) {
        return nullptr;
    }
    // The lookup's reference goes back at once; the machine keeps the type alive.
    host::TypeRelease(type);
    return type;
}

TESForm* ReadObject(const VMValue& cell, uint32_t formType) {
    // An array cell's word also points at type information (with bit 0 set);
    // its payload is array data, not an identifier, so it is no object.
    if (!cell.IsTypeInfoWord() || (cell.type & kArrayOfTypeBit) != 0) return nullptr;
    if (host::TypeKind(cell.TypeInfoOf()) != host::KindObject) return nullptr;
    auto* identifier = reinterpret_cast<Identifier*>(cell.payload);
    if (identifier == nullptr) return nullptr;

    const uint64_t handle = host::ReadIdentifierHandle(identifier);
    HandlePolicy* policy = host::GlobalHandlePolicy();
    if (!host::HandleIsType(policy, formType, handle)) return nullptr;
    if (!host::HandleIsValid(policy, handle)) return nullptr;
    return host::ObjectForHandle(policy, formType, handle);
}

void WriteObject(VMValue& cell, const TESForm* object, uint32_t formType, VirtualMachine* vm) {
    cell.SetNone();
    if (object == nullptr || vm == nullptr) return;
    TypeInfo* type = ObjectTypeInfo(vm, formType);
    if (type == nullptr) return;

    HandlePolicy* policy = host::MachineHandlePolicy(vm);
    const uint64_t handle = host::MakeHandle(policy, formType, object);
    StringCacheEntry* typeName = TypeName(type);
    Identifier* identifier = nullptr;
    if (!host::FindIdentifier(vm, handle, host::StringText(typeName), &identifier) ||
        identifier == nullptr) {
        identifier = nullptr;
        if (host::NewIdentifier(vm, &typeName, &identifier) && identifier != nullptr) {
            BindNewIdentifier(vm, policy, identifier, formType, object);
        } else {
            identifier = nullptr;
        }
    }
    if (identifier == nullptr) return;

    // Make the cell an object-typed None through the host's assignment, then
    // store the identifier with a hold of its own.
    {
        VMValue typedNone;
        typedNone.type = reinterpret_cast<uint64_t>(type);
        cell = typedNone;
    }
    if (cell.IsTypeInfoWord() && host::TypeKind(cell.TypeInfoOf()) == host::KindObject) {
        host::ValueCleanUp(&cell);
        host::RaiseIdentifierLock(identifier);
        cell.payload = reinterpret_cast<uint64_t>(identifier);
    }
    // Give back the hold that finding or creating the identifier came with.
    if (host::LowerIdentifierLock(identifier) == 0) {
        host::DestroyIdentifier(identifier);
        host::HeapFree(identifier);
    }
}

}  // namespace quillmere
