// Reads one section of a blueprint into its script struct: the members its
// rows name are picked from the object in one pass and each is read as its
// kind says.
#pragma once

#include <json/value.h>

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "blueprint/blueprint_loader.h"
#include "blueprint/blueprint_schema.h"
#include "blueprint/member_picker.h"

namespace quillmere {

template <const auto& Rows>
class SchemaReader {
  public:
    static constexpr std::size_t kCount = Rows.size();

    SchemaReader() : picker_(Keys(std::make_index_sequence<kCount>{})) {}

    // Fills every member of `s` from `object`; an absent member reads as
    // the null value does. Refuses a value that is neither an object nor
    // null with Json::LogicError, as a member look-up does.
    template <class Struct>
    void Read(const Json::Value& object, Struct& s) const {
        static_assert(Struct::kMemberCount == kCount, "the struct is shaped by other rows");
        const auto values = picker_.Pick(object);
        ReadMembers(values, s, std::make_index_sequence<kCount>{});
    }

  private:
    template <std::size_t... I>
    static std::array<std::string_view, kCount> Keys(std::index_sequence<I...>) {
        return {Rows[I].key...};
    }

    template <schema::Kind K>
    static auto ValueOf(const Json::Value& value) {
        if constexpr (K == schema::Kind::Text) {
            return TextValue(value);
        } else if constexpr (K == schema::Kind::Int) {
            return IntValue(value);
        } else {
            return FloatValue(value);
        }
    }

    template <class Struct, std::size_t... I>
    static void ReadMembers(const std::array<const Json::Value*, kCount>& values, Struct& s,
                            std::index_sequence<I...>) {
        (s.template Set<I>(ValueOf<Rows[I].kind>(*values[I]), true), ...);
    }

    MemberPicker<kCount> picker_;
};

}  // namespace quillmere
