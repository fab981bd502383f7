#include "xml_text.h"

#include <cstdint>

namespace korvane_tool {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one well-formed UTF-8 sequence at bytes[at] (no overlong forms, no
// surrogates, nothing above U+10FFFF); *length is the bytes it takes. An
// ill-formed sequence gives kReplacement for its longest start that could
// have begun a well-formed one (at least one byte), as browsers count them.
char32_t Decode(std::string_view bytes, std::size_t at, std::size_t* length) {
    const auto byte = [&](std::size_t k) { return static_cast<uint8_t>(bytes[at + k]); };
    const uint8_t lead = byte(0);
    *length = 1;
    if (lead < 0x80) return lead;
    std::size_t need = 0;
    // The second byte's range; it is narrower than 80..BF after E0, ED, F0
    // and F4, which rules out overlong forms, surrogates and values above
    // U+10FFFF.
    uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return kReplacement;
    }
    char32_t c = lead & (0x3F >> need);
    for (std::size_t k = 1; k <= need; ++k) {
        if (at + k >= bytes.size() || byte(k) < low || byte(k) > high) {
            *length = k;
            return kReplacement;
        }
        c = (c << 6) | (byte(k) & 0x3F);
        low = 0x80, high = 0xBF;
    }
    *length = need + 1;
    return c;
}

bool AllowedInXml(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string XmlText(std::string_view bytes, std::size_t maxCharacters) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t characters = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        if (characters == maxCharacters) {
            AppendUtf8(out, 0x2026);
            break;
        }
        std::size_t length;
        char32_t c = Decode(bytes, at, &length);
        at += length;
        ++characters;
        if (!AllowedInXml(c)) c = kReplacement;
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            case '\t':
            case '\n':
            case '\r':
                out += ' ';
                break;
            default:
                AppendUtf8(out, c);
        }
    }
    return out;
}

}  // namespace korvane_tool
