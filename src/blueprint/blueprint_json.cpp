/*
 * Turns a jsoncpp value tree into blueprint bytes and provides the escaping and number text that
 * the direct writer in blueprint_document.cpp shares. SerializeBlueprint hands the root to a
 * LayoutWriter, whose Write recurses. Objects go out with sorted keys, one member a line. Arrays
 * go on one line when FitsOnOneLine allows and one element a line otherwise. Scalars become text
 * through ScalarText, and all output is appended to the one string the writer holds by reference.
 */
#include "blueprint/blueprint_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace quillmere {
namespace {

template <typename Integer>
std::string IntegerText(Integer value) {
    std::string text;
    AppendIntegerText(text, value);
    return text;
}

// True only for an array or object with members, so an empty [] or {} can still sit on one line as
// a scalar would.
bool IsNonEmptyContainer(const Json::Value& value) {
    return (value.isArray() || value.isObject()) && value.size() > 0;
}

class LayoutWriter {
  public:
    explicit LayoutWriter(std::string& out) : out_(out) {}

    // Appends `value`; `indent` is the indentation of the line on which the
    // value starts, which nested lines are indented relative to.
    void Write(const Json::Value& value, std::size_t indent) {
        // Only containers recurse; every other type, null included, becomes one token from
        // ScalarText.
        switch (value.type()) {
            case Json::objectValue:
                WriteObject(value, indent);
                break;
            case Json::arrayValue:
                WriteArray(value, indent);
                break;
            default:
                out_ += ScalarText(value);
                break;
        }
    }

  private:
    static std::string ScalarText(const Json::Value& value) {
        switch (value.type()) {
            case Json::intValue:
                return IntegerText(value.asLargestInt());
            case Json::uintValue:
                return IntegerText(value.asLargestUInt());
            case Json::realValue:
                return JsonRealText(value.asDouble());
            case Json::stringValue: {
                // getString keeps embedded zero bytes, which asCString would cut.
                const char* begin = nullptr;
                const char* end = nullptr;
                // A string value that hands back no storage is written as an empty quoted text.
                if (!value.getString(&begin, &end)) return "\"\"";
                return QuoteJsonText(
                    std::string_view(begin, static_cast<std::size_t>(end - begin)));
            }
            case Json::booleanValue:
                return value.asBool() ? "true" : "false";
            case Json::arrayValue:
                return "[]";  // only ever asked for empty containers
            case Json::objectValue:
                return "{}";
            case Json::nullValue:
            default:
                return "null";
        }
    }

    void NewLine(std::size_t indent) {
        out_ += '\n';
        out_.append(indent, ' ');
    }

    void WriteObject(const Json::Value& object, std::size_t indent) {
        // An empty object stays inline instead of opening a line that holds only its closing
        // brace.
        if (object.empty()) {
            out_ += "{}";
            return;
        }
        // Sorted here rather than trusting the container's order: keys are
        // compared as unsigned bytes, a prefix before its extensions.
        std::vector<std::pair<std::string, const Json::Value*>> members;
        members.reserve(object.size());
        for (auto it = object.begin(); it != object.end(); ++it) {
            members.emplace_back(it.name(), &*it);
        }
        std::sort(members.begin(), members.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });

        out_ += '{';
        // Members sit one step deeper than the line the object starts on, and the closing brace
        // returns to `indent`. For a root at 0, keys are at 3 and a nested object's keys at 6.
        const std::size_t inner = indent + kBlueprintIndentStep;
        for (std::size_t i = 0; i < members.size(); ++i) {
            NewLine(inner);
            out_ += QuoteJsonText(members[i].first);
            out_ += " : ";
            Write(*members[i].second, inner);
            if (i + 1 < members.size()) out_ += ',';
        }
        NewLine(indent);
        out_ += '}';
    }

    void WriteArray(const Json::Value& array, std::size_t indent) {
        const Json::ArrayIndex count = array.size();
        if (count == 0) {
            out_ += "[]";
            return;
        }
        std::vector<std::string> oneLineTexts;
        // Example: elements 1, 22 and 333 have texts 6 long in all, so 4 + 2*2 + 6 = 14 < 74 and
        // the array is written "[ 1, 22, 333 ]", exactly 14 characters.
        if (FitsOnOneLine(array, oneLineTexts)) {
            out_ += "[ ";
            for (std::size_t i = 0; i < oneLineTexts.size(); ++i) {
                if (i > 0) out_ += ", ";
                out_ += oneLineTexts[i];
            }
            out_ += " ]";
            return;
        }
        out_ += '[';
        const std::size_t inner = indent + kBlueprintIndentStep;
        for (Json::ArrayIndex i = 0; i < count; ++i) {
            NewLine(inner);
            Write(array[i], inner);
            if (i + 1 < count) out_ += ',';
        }
        NewLine(indent);
        out_ += ']';
    }

    // Fills `texts` with the elements' texts when the array goes on one line.
    static bool FitsOnOneLine(const Json::Value& array, std::vector<std::string>& texts) {
        const Json::ArrayIndex count = array.size();
        // A count check comes before any text is built: 25 elements need at least 25*3 = 75
        // characters, which already reaches the margin.
        if (!ArrayMayFitOnOneLine(count)) return false;
        for (Json::ArrayIndex i = 0; i < count; ++i) {
            // An element with members needs lines of its own, so a single such element sends the
            // whole array to the multi-line form.
            if (IsNonEmptyContainer(array[i])) return false;
        }
        std::size_t length = 0;
        texts.reserve(count);
        for (Json::ArrayIndex i = 0; i < count; ++i) {
            texts.push_back(ScalarText(array[i]));
            length += texts.back().size();
        }
        return ArrayFitsOnOneLine(count, length);
    }

    std::string& out_;
};

}  // namespace

std::string QuoteJsonText(std::string_view text) {
    std::string quoted;
    AppendQuotedText(quoted, text);
    return quoted;
}

void AppendQuotedText(std::string& out, std::string_view text) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    out += '"';
    // Runs of bytes that need no escape are copied whole.
    std::size_t copied = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Includes 0x80-0xFF: host strings are stored byte for byte.
        if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
        // On a byte that needs an escape, the run before it is flushed and `copied` moves past it.
        // The last run is flushed after the loop.
        out.append(text.data() + copied, i - copied);
        copied = i + 1;
        switch (byte) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out += kHexDigits[byte >> 4];
                out += kHexDigits[byte & 0x0F];
                break;
        }
    }
    out.append(text.data() + copied, text.size() - copied);
    out += '"';
}

std::string JsonRealText(double value) {
    std::string text;
    AppendRealText(text, value);
    return text;
}

void AppendRealText(std::string& out, double value) {
    if (std::isnan(value)) {
        out += "null";
        return;
    }
    if (std::isinf(value)) {
        // Infinities become a number literal beyond the range of a double, since JSON has no token
        // for them.
        out += value < 0 ? "-1e+9999" : "1e+9999";
        return;
    }
    // to_chars behaves as printf("%.17g") in the C locale whatever locale
    // the host process has set, and rounds correctly on every C runtime.
    char buffer[40];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    out.append(buffer, result.ptr);
    // Keeps an integral real apart from an integer: to_chars writes 2.0 as "2", which becomes
    // "2.0", while "1e+20" already has an "e" and is left alone.
    if (std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer))
            .find_first_of(".e") == std::string_view::npos) {
        out += ".0";
    }
}

std::string SerializeBlueprint(const Json::Value& root) {
    std::string document;
    // The writer ends the last line without a line feed, so one is appended here, and every line
    // of the file then ends with one.
    LayoutWriter(document).Write(root, 0);
    document += '\n';
    return document;
}

}  // namespace quillmere
