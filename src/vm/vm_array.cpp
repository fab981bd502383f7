/*
 * Appends to a host array's storage by reading and writing its cells, capacity and count through
 * host layout accessors. When storage is missing or full, a larger zeroed block replaces it before
 * the new cell is assigned and the count raised.
 */
#include "vm/vm_array.h"

#include <cstring>

namespace quillmere::detail {

VMValue* ArrayCells(ArrayData* data) {
    return host::layout::ArrayCells.Read(data);
}
uint32_t ArrayCapacity(ArrayData* data) {
    return host::layout::ArrayCapacity.Read(data);
}
uint32_t ArrayCount(ArrayData* data) {
    return host::layout::ArrayCount.Read(data);
}

bool AppendToHostArray(ArrayData* data, const VMValue& value) {
    VMValue* cells = ArrayCells(data);
    uint32_t capacity = ArrayCapacity(data);
    uint32_t count = ArrayCount(data);
    // Storage grows when absent or when count already equals capacity: with capacity 10 and count
    // 10 the new cell needs 11 slots, so a bigger block is made.
    if (cells == nullptr || capacity < count + 1) {
        const uint32_t newCapacity =
            cells == nullptr ? host::kArrayGrowthStep : capacity + host::kArrayGrowthStep;
        auto* grown = static_cast<VMValue*>(host::HeapAllocate(sizeof(VMValue) * newCapacity));
        // A failed allocation returns before anything is written, so the array is left unchanged.
        if (grown == nullptr) return false;
        // Every new cell starts as None; the old cells' bits move over with
        // their references, so the old block is freed without clean-up.
        std::memset(static_cast<void*>(grown), 0, sizeof(VMValue) * newCapacity);
        if (cells == nullptr) {
            count = 0;
        } else {
            std::memcpy(static_cast<void*>(grown), cells, sizeof(VMValue) * count);
            host::HeapFree(cells);
        }
        cells = grown;
        capacity = newCapacity;
        host::layout::ArrayCells.Write(data, cells);
        host::layout::ArrayCapacity.Write(data, capacity);
    }
    host::ValueAssign(&cells[count], &value);
    host::layout::ArrayCount.Write(data, count + 1);
    return true;
}

}  // namespace quillmere::detail
