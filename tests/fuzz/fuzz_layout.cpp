// An arbitrary pending export, written by the blueprint writer, against
// jsoncpp's StyledWriter output of the same document, which this target
// builds as a tree of its own from the same input.
//
// Property: the writer's bytes equal StyledWriter's, once every text of the
// writer's output is quoted again as jsoncpp quotes it. That covers the only
// two ways in which Debian's jsoncpp 1.9.5 writes texts differently on
// purpose: bytes from 0x80 (decoded as UTF-8 and written as \uXXXX escapes,
// \ufffd for what does not decode) and the lower-case hex digits of its
// escapes (\u001b where the blueprint has \u001B). The writer's texts are
// read back strictly first: every escape must be one the blueprint uses,
// and any other byte below 0x20, a bare quote or backslash fails.
//
// One class of input is not compared, only written: a plugins list whose
// one-line text is shorter than the margin by the blueprint's escapes but
// not by jsoncpp's (or the other way round). StyledWriter measures the line
// by its own escapes of bytes from 0x80, so it lays such a list out
// differently; that is jsoncpp's measure, not the blueprint's.
//
// The target needs no host: it links the blueprint core alone.
#include <fuzzer/FuzzedDataProvider.h>
#include <json/value.h>
#include <json/writer.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "blueprint/blueprint_document.h"
#include "blueprint/pending_export.h"

#ifdef QUILLMERE_TREE_WRITER
#include QUILLMERE_TREE_WRITER
#endif

namespace {

using quillmere::PendingExport;
using quillmere::PendingFlags;
using quillmere::PendingItem;

constexpr std::size_t kRightMargin = 74;

[[noreturn]] void Fail(const char* what, const std::string& ours, const std::string& theirs) {
    std::fprintf(stderr, "%s\n--- writer ---\n%s\n--- StyledWriter ---\n%s\n", what, ours.c_str(),
                 theirs.c_str());
    std::abort();
}

std::string Text(FuzzedDataProvider& in) {
    return in.ConsumeRandomLengthString(24);
}

float AnyFloat(FuzzedDataProvider& in) {
    const uint32_t bits = in.ConsumeIntegral<uint32_t>();
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

Json::Value Int(int32_t value) {
    return Json::Value(static_cast<Json::Int>(value));
}
Json::Value Int(uint32_t value) {
    return Int(static_cast<int32_t>(value));
}
Json::Value Real(float value) {
    return Json::Value(static_cast<double>(value));
}

// Fills the record from the input and builds the document a blueprint of it
// holds, on the way.
Json::Value Generate(FuzzedDataProvider& in, PendingExport& r) {
    Json::Value root;
    Json::Value& header = root["header"];
    r.export_date = Text(in);
    r.item_count = in.ConsumeIntegral<uint32_t>();
    r.player_name = Text(in);
    r.plugin_version = AnyFloat(in);
    r.settlement_name = Text(in);
    r.worldspace_id = Text(in);
    r.worldspace_id_dec = in.ConsumeIntegral<int32_t>();
    r.worldspace_name = Text(in);
    r.worldspace_plugin = Text(in);
    header["export_date"] = r.export_date;
    header["item_count"] = Int(r.item_count);
    header["player_name"] = r.player_name;
    header["plugin_version"] = Real(r.plugin_version);
    header["settlement_name"] = r.settlement_name;
    header["worldspace_id"] = r.worldspace_id;
    header["worldspace_id_dec"] = Int(r.worldspace_id_dec);
    header["worldspace_name"] = r.worldspace_name;
    header["worldspace_plugin"] = r.worldspace_plugin;
    const auto plugins = in.ConsumeIntegralInRange<std::size_t>(0, 30);
    for (std::size_t i = 0; i < plugins; ++i) {
        r.plugins_required.push_back(Text(in));
        header["plugins_required"].append(r.plugins_required.back());
    }

    Json::Value& workshop = root["workshop"];
    r.workshop.id = Text(in);
    r.workshop.id_dec = in.ConsumeIntegral<int32_t>();
    r.workshop.baseid_dec = in.ConsumeIntegral<int32_t>();
    r.workshop.plugin = Text(in);
    float* const workshopPlace[6] = {&r.workshop.posX, &r.workshop.posY, &r.workshop.posZ,
                                     &r.workshop.rotX, &r.workshop.rotY, &r.workshop.rotZ};
    for (float* f : workshopPlace) *f = AnyFloat(in);
    workshop["id"] = r.workshop.id;
    workshop["id_dec"] = Int(r.workshop.id_dec);
    workshop["baseid_dec"] = Int(r.workshop.baseid_dec);
    workshop["plugin"] = r.workshop.plugin;
    workshop["posX"] = Real(r.workshop.posX);
    workshop["posY"] = Real(r.workshop.posY);
    workshop["posZ"] = Real(r.workshop.posZ);
    workshop["rotX"] = Real(r.workshop.rotX);
    workshop["rotY"] = Real(r.workshop.rotY);
    workshop["rotZ"] = Real(r.workshop.rotZ);

    // Flags may be fewer or more than items: an item without flags has them
    // all 0, flags without an item are not written.
    const auto items = in.ConsumeIntegralInRange<std::size_t>(0, 40);
    const auto flags = in.ConsumeIntegralInRange<std::size_t>(0, 40);
    for (std::size_t i = 0; i < flags; ++i) {
        PendingFlags& f = r.flags.emplace_back();
        uint32_t* const all[7] = {&f.isPowered, &f.isGenerator,  &f.isCreated,      &f.isActor,
                                  &f.isTurret,  &f.isFarmAnimal, &f.isTamedCreature};
        for (uint32_t* v : all) *v = in.ConsumeIntegral<uint32_t>();
    }
    for (std::size_t i = 0; i < items; ++i) {
        PendingItem& it = r.items.emplace_back();
        it.plugin_name = Text(in);
        it.FormID = Text(in);
        it.FormID_dec = in.ConsumeIntegral<uint32_t>();
        it.name = Text(in);
        float* const place[6] = {&it.posX, &it.posY, &it.posZ, &it.rotX, &it.rotY, &it.rotZ};
        for (float* f : place) *f = AnyFloat(in);
        const PendingFlags f = i < r.flags.size() ? r.flags[i] : PendingFlags{};

        Json::Value& item = root["items"][static_cast<Json::ArrayIndex>(i)];
        item["idx"] = Int(static_cast<uint32_t>(i));
        item["plugin_name"] = it.plugin_name;
        item["FormID"] = it.FormID;
        item["FormID_dec"] = Int(it.FormID_dec);
        item["name"] = it.name;
        item["posX"] = Real(it.posX);
        item["posY"] = Real(it.posY);
        item["posZ"] = Real(it.posZ);
        item["rotX"] = Real(it.rotX);
        item["rotY"] = Real(it.rotY);
        item["rotZ"] = Real(it.rotZ);
        item["isPowered"] = Int(f.isPowered);
        item["isGenerator"] = Int(f.isGenerator);
        item["isCreated"] = Int(f.isCreated);
        item["isActor"] = Int(f.isActor);
        item["isTurret"] = Int(f.isTurret);
        item["isFarmAnimal"] = Int(f.isFarmAnimal);
        item["isTamedCreature"] = Int(f.isTamedCreature);
    }
    return root;
}

// A text as jsoncpp quotes it: valueToQuotedString is the quoting its
// StyledWriter applies to every text; only a text holding a zero byte
// (which that call would cut) goes through a whole StyledWriter.
std::string JsoncppQuoted(const std::string& raw) {
    if (raw.find('\0') == std::string::npos) return Json::valueToQuotedString(raw.c_str());
    std::string quoted = Json::StyledWriter().write(Json::Value(raw));
    quoted.pop_back();  // the document's final line feed
    return quoted;
}

// The blueprint's own quoting, counted byte by byte: what its one-line rule
// measures.
std::size_t BlueprintQuotedLength(const std::string& raw) {
    std::size_t length = 2;
    for (const char c : raw) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::strchr("\"\\\b\f\n\r\t", c) != nullptr && c != '\0') {
            length += 2;
        } else if (byte < 0x20) {
            length += 6;
        } else {
            ++length;
        }
    }
    return length;
}

bool OneLine(const std::vector<std::size_t>& lengths) {
    if (lengths.size() * 3 >= kRightMargin) return false;
    std::size_t line = 4 + 2 * (lengths.size() - 1);
    for (const std::size_t l : lengths) line += l;
    return line < kRightMargin;
}

// Whether jsoncpp's measure and the blueprint's lay the plugins list out
// alike.
bool PluginsLaidOutAlike(const std::vector<std::string>& plugins) {
    if (plugins.empty()) return true;
    std::vector<std::size_t> ours, theirs;
    for (const std::string& p : plugins) {
        ours.push_back(BlueprintQuotedLength(p));
        theirs.push_back(JsoncppQuoted(p).size());
    }
    return OneLine(ours) == OneLine(theirs);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;  // lower case is jsoncpp's spelling, not the blueprint's
}

// Reads the text of the literal starting at `text[at]` (a quote) strictly as
// the blueprint writes texts; `at` moves past the closing quote. Empty
// when the literal holds anything the blueprint never writes.
std::optional<std::string> ReadLiteral(const std::string& text, std::size_t& at) {
    std::string raw;
    ++at;
    while (at < text.size()) {
        const char c = text[at++];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"') return raw;
        if (byte < 0x20) return std::nullopt;
        if (c != '\\') {
            raw += c;
            continue;
        }
        if (at >= text.size()) return std::nullopt;
        const char e = text[at++];
        static constexpr char kShort[] = "\"\\bfnrt";
        static constexpr char kBytes[] = "\"\\\b\f\n\r\t";
        if (const char* s = std::strchr(kShort, e); s != nullptr && e != '\0') {
            raw += kBytes[s - kShort];
            continue;
        }
        if (e != 'u' || at + 4 > text.size() || text[at] != '0' || text[at + 1] != '0') {
            return std::nullopt;
        }
        const int high = HexDigit(text[at + 2]), low = HexDigit(text[at + 3]);
        at += 4;
        if (high < 0 || low < 0 || high > 1) return std::nullopt;
        const char b = static_cast<char>(high * 16 + low);
        if (std::strchr("\b\f\n\r\t", b) != nullptr && b != '\0') return std::nullopt;
        raw += b;
    }
    return std::nullopt;
}

// The writer's document with every text quoted as jsoncpp quotes it.
std::string Requoted(const std::string& written) {
    std::string out;
    out.reserve(written.size() * 2);
    std::size_t at = 0;
    while (at < written.size()) {
        if (written[at] != '"') {
            const std::size_t next = std::min(written.find('"', at), written.size());
            out.append(written, at, next - at);
            at = next;
            continue;
        }
        // A literal of plain bytes is the same in both spellings.
        const std::size_t close = written.find('"', at + 1);
        if (close != std::string::npos) {
            bool plain = true;
            for (std::size_t k = at + 1; k < close && plain; ++k) {
                const auto byte = static_cast<unsigned char>(written[k]);
                plain = byte >= 0x20 && byte < 0x80 && byte != '\\';
            }
            if (plain) {
                out.append(written, at, close + 1 - at);
                at = close + 1;
                continue;
            }
        }
        const std::optional<std::string> raw = ReadLiteral(written, at);
        if (!raw) Fail("the writer wrote a text the blueprint never has", written, "");
        out += JsoncppQuoted(*raw);
    }
    return out;
}

#ifdef QUILLMERE_TREE_WRITER
std::string Written(const PendingExport& record) {
    return quillmere::TreeWriter(record);
}
#else
std::string Written(const PendingExport& record) {
    return quillmere::WriteBlueprintDocument(record);
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    PendingExport record;
    const Json::Value document = Generate(in, record);
    const std::string written = Written(record);
    if (!PluginsLaidOutAlike(record.plugins_required)) return 0;
    const std::string expected = Json::StyledWriter().write(document);
    const std::string normalised = Requoted(written);
    if (normalised != expected) Fail("the layouts differ", normalised, expected);
    return 0;
}
