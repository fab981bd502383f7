// The test natives' script struct, as the Quillmere script declares it:
// member order and types must match the declaration exactly, since members
// are filled by position. The blueprint's structs are shaped by its tables
// (blueprint/blueprint_structs.h).
#pragma once

#include <cstdint>

#include "vm/bs_fixed_string.h"
#include "vm/vm_struct.h"

namespace quillmere {

inline constexpr char StructName_MyStruct[] = "Quillmere#MyStruct";

// The test natives' struct: two texts, two numbers.
using MyStruct = VMStruct4<StructName_MyStruct, BSFixedString, BSFixedString, uint32_t, uint32_t>;

}  // namespace quillmere
