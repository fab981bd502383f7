// How the library reaches what the host contract (vm/host_interface.h)
// declares: a routine at an offset from the game's main module, an operation
// by slot in a host object's table, a field at a byte offset inside a host
// object. Each is a typed constant; a call takes its argument types from the
// declaration, never from the call site, and no caller re-casts an address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace quillmere::host {

// hostBase: the game's main module, taken once at static initialisation.
uintptr_t Base();

// ---- How a call is checked ---------------------------------------------------
// An argument passes for a parameter when it initialises it by braces: the
// same type, a pointer to a derived object for its base, T* for const T*, an
// integer that widens. A narrowing integer, a float for an integer, or an
// unrelated pointer does not.
template <typename Arg, typename Param>
concept PassesAs = requires(Arg&& arg) {
    Param{std::forward<Arg>(arg)};
};

// A field is written only from a value that passes for its type, and only
// when that type may be copied bytewise.
template <typename Value, typename Field>
concept StorableAs = std::is_trivially_copyable_v<Field> && PassesAs<Value, Field>;

template <typename... T>
struct Types {};
// Every argument passes for its parameter, and there are as many of each.
template <typename... Params, typename... Args>
consteval bool ArgumentsPass(Types<Params...>, Types<Args...>) {
    if constexpr (sizeof...(Params) != sizeof...(Args)) {
        return false;
    } else {
        return (PassesAs<Args, Params> && ...);
    }
}

// A routine of the game at hostBase + Offset, with the C function type the
// game gives it.
template <uintptr_t Offset, typename Signature>
struct HostRoutine;
template <uintptr_t Offset, typename Result, typename... Params>
struct HostRoutine<Offset, Result(Params...)> {
    static constexpr uintptr_t kOffset = Offset;
    using Pointer = Result (*)(Params...);

    template <typename... Args>
    Result operator()(Args&&... args) const
        requires(ArgumentsPass(Types<Params...>{}, Types<Args...>{})) {
        return reinterpret_cast<Pointer>(Base() + Offset)(std::forward<Args>(args)...);
    }
};

// Operation `Index` of a host object's table of operations. The table's
// address is the object's first field; every operation takes the object
// first.
template <std::size_t Index, typename Signature>
struct HostSlot;

// Calls `slot` on `object` with the types `slot` declares.
template <std::size_t Index, typename Result, typename Object, typename... Params, typename... Args>
Result CallSlot(Object* object, HostSlot<Index, Result(Object*, Params...)>,
                Args&&... args) requires(ArgumentsPass(Types<Params...>{}, Types<Args...>{})) {
    using Pointer = Result (*)(Object*, Params...);
    void* const* table = nullptr;
    std::memcpy(static_cast<void*>(&table), static_cast<const void*>(object), sizeof table);
    return reinterpret_cast<Pointer>(table[Index])(object, std::forward<Args>(args)...);
}

template <std::size_t Index, typename Result, typename Object, typename... Params>
struct HostSlot<Index, Result(Object*, Params...)> {
    static constexpr std::size_t kIndex = Index;

    template <typename... Args>
    Result operator()(Object* object, Args&&... args) const
        requires(ArgumentsPass(Types<Params...>{}, Types<Args...>{})) {
        return CallSlot(object, *this, std::forward<Args>(args)...);
    }
};

// A field of type T at byte Offset of a host object of type Owner. The host
// gives no alignment or aliasing promise, so values are copied bytewise.
template <typename Owner, typename T, std::size_t Offset>
struct HostField {
    using Type = T;
    static constexpr std::size_t kOffset = Offset;

    T Read(const Owner* owner) const requires std::is_trivially_copyable_v<T> {
        T value;
        std::memcpy(static_cast<void*>(&value), Bytes(owner) + Offset, sizeof(T));
        return value;
    }
    template <typename V>
    void Write(Owner* owner, V&& value) const requires StorableAs<V, T> {
        const T typed{std::forward<V>(value)};
        std::memcpy(Bytes(owner) + Offset, static_cast<const void*>(&typed), sizeof(T));
    }
    T* Address(Owner* owner) const { return reinterpret_cast<T*>(Bytes(owner) + Offset); }
    const T* Address(const Owner* owner) const {
        return reinterpret_cast<const T*>(Bytes(owner) + Offset);
    }

  private:
    static unsigned char* Bytes(Owner* owner) { return reinterpret_cast<unsigned char*>(owner); }
    static const unsigned char* Bytes(const Owner* owner) {
        return reinterpret_cast<const unsigned char*>(owner);
    }
};

// Count fields of type T, one after another from byte Offset of an Owner.
template <typename Owner, typename T, std::size_t Offset, std::size_t Count>
struct HostFieldArray {
    static constexpr std::size_t kCount = Count;

    T ReadAt(const Owner* owner, std::size_t index) const {
        T value;
        std::memcpy(static_cast<void*>(&value),
                    reinterpret_cast<const unsigned char*>(owner) + Offset + sizeof(T) * index,
                    sizeof(T));
        return value;
    }
};

// An object of type T that lives at hostBase + Offset.
template <uintptr_t Offset, typename T>
struct HostObject {
    static constexpr uintptr_t kOffset = Offset;

    T* Address() const { return reinterpret_cast<T*>(Base() + Offset); }
    T Read() const requires std::is_trivially_copyable_v<T> {
        T value;
        std::memcpy(static_cast<void*>(&value), reinterpret_cast<const void*>(Base() + Offset),
                    sizeof(T));
        return value;
    }
};

}  // namespace quillmere::host
