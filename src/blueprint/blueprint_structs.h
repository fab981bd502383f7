// The four script structs the readers fill, shaped by the blueprint's
// tables: member k of a struct is row k of its section, of the type its kind
// gives. Members are set through the rows, never by a position of their own.
// The script declares the same structs (scripts/Quillmere.psc); a host test
// holds every row to its declaration.
#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "blueprint/blueprint_schema.h"
#include "vm/bs_fixed_string.h"
#include "vm/vm_struct.h"

namespace quillmere {

inline constexpr char StructName_BlueprintHeader[] = "Quillmere#BlueprintHeader";
inline constexpr char StructName_WorkshopData[] = "Quillmere#WorkshopData";
inline constexpr char StructName_SettlementItem[] = "Quillmere#SettlementItem";
inline constexpr char StructName_ExtraProperties[] = "Quillmere#ExtraProperties";

namespace schema {

// The member type a script sees for each kind.
template <Kind K>
struct ScriptType;
template <>
struct ScriptType<Kind::Text> {
    using type = BSFixedString;
};
template <>
struct ScriptType<Kind::Int> {
    using type = uint32_t;
};
template <>
struct ScriptType<Kind::Float> {
    using type = float;
};

template <const char* Name, const auto& Rows,
          class = std::make_index_sequence<std::tuple_size_v<std::remove_cvref_t<decltype(Rows)>>>>
struct StructOfRows;
template <const char* Name, const auto& Rows, std::size_t... I>
struct StructOfRows<Name, Rows, std::index_sequence<I...>> {
    using type = VMStruct<Name, typename ScriptType<Rows[I].kind>::type...>;
};

}  // namespace schema

using BlueprintHeader =
    schema::StructOfRows<StructName_BlueprintHeader, schema::kHeaderFields>::type;
using WorkshopData = schema::StructOfRows<StructName_WorkshopData, schema::kWorkshopFields>::type;
using SettlementItem = schema::StructOfRows<StructName_SettlementItem, schema::kItemFields>::type;
using ExtraProperties = schema::StructOfRows<StructName_ExtraProperties, schema::kFlagFields>::type;

}  // namespace quillmere
