// The blueprint's sections, one table each: every value a blueprint holds is
// named here once, with its key in the file, its member in the script's
// struct (which the progress lines print as well), its kind and where the
// pending export keeps it. The writer, the readers, the script structs and
// the progress lines all iterate these rows; a new key is one row here plus
// its declaration in the script's struct.
//
// Each table lists its rows in the order of the script struct's members.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "blueprint/pending_export.h"

namespace quillmere::schema {

// A value's kind: how the file, the script struct and the lines hold it. Int
// values are written and printed as signed 32-bit numbers, whatever the
// record stores them as; a script sees them as Int.
enum class Kind { Text, Int, Float };

// One value of a section whose pending values live in a `Record`.
template <class Record>
struct Field {
    std::string_view key;     // key in the file
    std::string_view member;  // member of the script struct; name in the lines
    Kind kind;
    std::string Record::*text = nullptr;
    int32_t Record::*signedInt = nullptr;
    uint32_t Record::*unsignedInt = nullptr;
    float Record::*real = nullptr;

    constexpr Field(std::string_view k, std::string_view m, Kind d, std::string Record::*p)
        : key(k), member(m), kind(d), text(p) {}
    constexpr Field(std::string_view k, std::string_view m, Kind d, int32_t Record::*p)
        : key(k), member(m), kind(d), signedInt(p) {}
    constexpr Field(std::string_view k, std::string_view m, Kind d, uint32_t Record::*p)
        : key(k), member(m), kind(d), unsignedInt(p) {}
    constexpr Field(std::string_view k, std::string_view m, Kind d, float Record::*p)
        : key(k), member(m), kind(d), real(p) {}

    // The value as the file and the lines show an Int.
    int32_t IntOf(const Record& r) const {
        return signedInt != nullptr ? r.*signedInt : static_cast<int32_t>(r.*unsignedInt);
    }
};

// A row whose record member has the key's name. The constructor chosen by
// the member's type must agree with the kind named in the row.
#define QUILLMERE_FIELD(Record, key, member, kind) \
    ::quillmere::schema::Field<Record>(#key, member, ::quillmere::schema::Kind::kind, &Record::key)

inline constexpr std::string_view kHeaderKey = "header";
inline constexpr std::string_view kWorkshopKey = "workshop";
inline constexpr std::string_view kItemsKey = "items";
// Each item's position in items, counting from 0; only the file holds it.
inline constexpr std::string_view kItemIndexKey = "idx";
// The header's list of plugins the settlement needs: a list of texts that
// the file and the export's header line hold, but no struct member.
inline constexpr std::string_view kPluginsRequiredKey = "plugins_required";

// How each section's names start in the progress lines.
inline constexpr std::string_view kHeaderLineName = "header.";
inline constexpr std::string_view kWorkshopLineName = "workshopdata.";
inline constexpr std::string_view kItemLineName = "item.";
inline constexpr std::string_view kFlagLineName = "item_prop.";

inline constexpr std::array kHeaderFields = {
    QUILLMERE_FIELD(PendingExport, export_date, "export_date", Text),
    QUILLMERE_FIELD(PendingExport, item_count, "item_count", Int),
    QUILLMERE_FIELD(PendingExport, player_name, "player_name", Text),
    QUILLMERE_FIELD(PendingExport, plugin_version, "plugin_version", Float),
    QUILLMERE_FIELD(PendingExport, settlement_name, "settlement_name", Text),
    QUILLMERE_FIELD(PendingExport, worldspace_id, "worldspace_id", Text),
    QUILLMERE_FIELD(PendingExport, worldspace_id_dec, "worldspace_id_dec", Int),
    QUILLMERE_FIELD(PendingExport, worldspace_name, "worldspace_name", Text),
    QUILLMERE_FIELD(PendingExport, worldspace_plugin, "worldspace_plugin", Text),
};

inline constexpr std::array kWorkshopFields = {
    QUILLMERE_FIELD(PendingWorkshop, id, "workshop_id", Text),
    QUILLMERE_FIELD(PendingWorkshop, id_dec, "workshop_id_dec", Int),
    QUILLMERE_FIELD(PendingWorkshop, baseid_dec, "workshop_baseid_dec", Int),
    QUILLMERE_FIELD(PendingWorkshop, plugin, "workshop_plugin", Text),
    QUILLMERE_FIELD(PendingWorkshop, posX, "posX", Float),
    QUILLMERE_FIELD(PendingWorkshop, posY, "posY", Float),
    QUILLMERE_FIELD(PendingWorkshop, posZ, "posZ", Float),
    QUILLMERE_FIELD(PendingWorkshop, rotX, "rotX", Float),
    QUILLMERE_FIELD(PendingWorkshop, rotY, "rotY", Float),
    QUILLMERE_FIELD(PendingWorkshop, rotZ, "rotZ", Float),
};

inline constexpr std::array kItemFields = {
    QUILLMERE_FIELD(PendingItem, plugin_name, "plugin_name", Text),
    QUILLMERE_FIELD(PendingItem, FormID, "FormID", Text),
    QUILLMERE_FIELD(PendingItem, FormID_dec, "FormID_dec", Int),
    QUILLMERE_FIELD(PendingItem, name, "name", Text),
    QUILLMERE_FIELD(PendingItem, posX, "posX", Float),
    QUILLMERE_FIELD(PendingItem, posY, "posY", Float),
    QUILLMERE_FIELD(PendingItem, posZ, "posZ", Float),
    QUILLMERE_FIELD(PendingItem, rotX, "rotX", Float),
    QUILLMERE_FIELD(PendingItem, rotY, "rotY", Float),
    QUILLMERE_FIELD(PendingItem, rotZ, "rotZ", Float),
};

// Each item's flags, written into the item's own object in the file.
inline constexpr std::array kFlagFields = {
    QUILLMERE_FIELD(PendingFlags, isPowered, "isPowered", Int),
    QUILLMERE_FIELD(PendingFlags, isGenerator, "isGenerator", Int),
    QUILLMERE_FIELD(PendingFlags, isCreated, "isCreated", Int),
    QUILLMERE_FIELD(PendingFlags, isActor, "isActor", Int),
    QUILLMERE_FIELD(PendingFlags, isTurret, "isTurret", Int),
    QUILLMERE_FIELD(PendingFlags, isFarmAnimal, "isFarmAnimal", Int),
    QUILLMERE_FIELD(PendingFlags, isTamedCreature, "isTamedCreature", Int),
};

#undef QUILLMERE_FIELD

// Whether each row's kind agrees with where the record keeps it.
template <class Record, std::size_t N>
constexpr bool KindsAgree(const std::array<Field<Record>, N>& rows) {
    for (const Field<Record>& row : rows) {
        const bool agrees = row.kind == Kind::Text ? row.text != nullptr
                            : row.kind == Kind::Float
                                ? row.real != nullptr
                                : (row.signedInt != nullptr || row.unsignedInt != nullptr);
        if (!agrees) return false;
    }
    return true;
}
static_assert(KindsAgree(kHeaderFields) && KindsAgree(kWorkshopFields) && KindsAgree(kItemFields) &&
              KindsAgree(kFlagFields));

}  // namespace quillmere::schema
