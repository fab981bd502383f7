// File names as the narrow (8-bit) file calls see them. Windows reads a
// narrow name in the code page of those calls (the ANSI code page, unless a
// program switched them to the OEM one) and stores it as UTF-16; a directory
// listing gives it back through the same code page. Linux stores the bytes
// as they are.
#pragma once

#include <string>

namespace quillmere::platform {

// The code page the narrow file calls read and give back names in; 0 on
// Linux, where names are bytes.
unsigned NarrowNameCodePage();

// `name` with every byte that would not come back unchanged from the file
// system replaced by `replacement`: a byte the code page does not define, a
// lead byte without its trail, a character the code page maps to another on
// the way back. Such a name is listed with exactly the bytes it was created
// with. Unchanged on Linux.
std::string NameThatListsBack(const std::string& name, char replacement);

}  // namespace quillmere::platform
