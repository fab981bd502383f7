// General array natives for scripts: create, extend, overwrite and merge
// script arrays of Int, Float, String, Form and ObjectReference elements.
// One implementation serves every element type.
#pragma once

#include <cstdint>

#include "common/debug_log.h"
#include "vm/native_function.h"
#include "vm/vm_array.h"

namespace quillmere {

// The most elements a New native makes. A count comes straight from a
// script, and each element costs a 16-byte cell here and another in the
// game's own array, so a mistaken count (a script's -1 arrives as
// 4294967295) would otherwise exhaust the game's memory before any
// allocation failed. Scripts build arrays far smaller than this.
inline constexpr uint32_t kMaxNewArrayCount = 1000000;

template <typename T>
struct ArrayNatives {
    using Array = VMArray<T>;

    // `count` elements of the type's empty value: 0, 0.0, "", None objects.
    // A count beyond kMaxNewArrayCount (a negative Int included) is refused
    // at once, with an error line, and gives None, like a count of 0.
    static Array New(StaticFunctionTag*, uint32_t count) {
        Array result;
        if (count > kMaxNewArrayCount) {
            // Printed as the script's signed Int, so -1 reads as -1.
            LogError("refusing to make an array of %d elements: at most %u",
                     static_cast<int32_t>(count), kMaxNewArrayCount);
            result.MarkNone(true);
            return result;
        }
        const T fill{};
        for (uint32_t i = 0; i < count; ++i) result.Append(fill, true);
        result.MarkNone(false);
        return result;
    }

    // A new array: the argument's elements, then `value`. The argument is
    // left as it was.
    static Array Push(StaticFunctionTag*, Array array, T value) {
        Array result;
        AppendAll(result, array);
        result.Append(value, true);
        result.MarkNone(false);
        return result;
    }

    // Overwrites element `index`, in the result and in the script's own
    // array. An index at or beyond the length (any index of a None array)
    // writes nothing and returns the array as it was.
    static Array Set(StaticFunctionTag*, Array array, T value, uint32_t index) {
        array.WriteAt(value, index, true);
        array.MarkNone(false);
        return array;
    }

    // `first` followed by `second`'s elements. Each is also appended to the
    // script's first array itself, when there is one.
    static Array Merge(StaticFunctionTag*, Array first, Array second) {
        AppendAll(first, second);
        first.MarkNone(false);
        return first;
    }

  private:
    static void AppendAll(Array& to, const Array& from) {
        for (uint32_t i = 0; i < from.Count(); ++i) {
            T element{};
            from.ReadAt(element, i);
            to.Append(element, true);
        }
    }
};

// Built once, in array_natives.cpp.
extern template struct ArrayNatives<uint32_t>;
extern template struct ArrayNatives<float>;
extern template struct ArrayNatives<BSFixedString>;
extern template struct ArrayNatives<TESForm*>;
extern template struct ArrayNatives<TESObjectREFR*>;

using IntArrayNatives = ArrayNatives<uint32_t>;
using FloatArrayNatives = ArrayNatives<float>;
using StringArrayNatives = ArrayNatives<BSFixedString>;
using FormArrayNatives = ArrayNatives<TESForm*>;
using ObjectReferenceArrayNatives = ArrayNatives<TESObjectREFR*>;

}  // namespace quillmere
