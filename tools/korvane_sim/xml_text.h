// Texts from a blueprint made fit for an XML document. A blueprint's texts
// are the game's bytes, with no promise of an encoding, and may hold any
// control character; an XML document must be UTF-8 (here) of characters
// XML 1.0 allows, or a reader rejects the whole file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvane_tool {

// The text as XML character data, fit for element content and for
// attribute values in double quotes: "&", "<", ">", '"' and "'" escaped;
// each byte that does not belong to a well-formed UTF-8 sequence, and each
// character XML 1.0 does not allow, replaced with U+FFFD; tab, line feed and
// carriage return turned into spaces (every text here is one line). After
// maxCharacters characters the text is cut and ends in U+2026.
std::string XmlText(std::string_view bytes, std::size_t maxCharacters = std::string_view::npos);

}  // namespace korvane_tool
