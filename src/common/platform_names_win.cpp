#include "common/platform_names_win.h"

#include <windows.h>

#include "common/platform_names.h"

namespace quillmere::platform {
namespace {

// Whether `count` bytes at `bytes` are one or more whole characters of the
// code page that convert to UTF-16 and back to exactly those bytes.
bool RoundTrips(UINT codePage, const char* bytes, int count) {
    wchar_t wide[8];
    const int units = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, count, wide, 8);
    if (units <= 0) return false;
    char back[16];
    const int length = ExactNarrow(codePage, wide, units, back, sizeof back);
    return length == count && std::string(back, length) == std::string(bytes, count);
}

}  // namespace

int ExactNarrow(UINT codePage, const wchar_t* wide, int units, char* out, int outSize) {
    // UTF-8 takes neither a default character nor the best-fit flag; it
    // refuses what it cannot encode instead.
    const bool utf8 = codePage == CP_UTF8;
    BOOL defaulted = FALSE;
    const int length =
        WideCharToMultiByte(codePage, utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS, wide,
                            units, out, outSize, nullptr, utf8 ? nullptr : &defaulted);
    return length > 0 && !defaulted ? length : 0;
}

unsigned NarrowNameCodePage() {
    return AreFileApisANSI() ? GetACP() : GetOEMCP();
}

std::string NameThatListsBack(const std::string& name, char replacement) {
    const UINT codePage = NarrowNameCodePage();
    std::string out;
    out.reserve(name.size());
    std::size_t i = 0;
    while (i < name.size()) {
        // A character of a multi-byte code page takes up to four bytes
        // (UTF-8); the shortest run that round-trips is one character.
        int taken = 0;
        for (int length = 1; length <= 4 && i + static_cast<std::size_t>(length) <= name.size();
             ++length) {
            if (RoundTrips(codePage, name.data() + i, length)) {
                taken = length;
                break;
            }
        }
        if (taken == 0) {
            out += replacement;
            ++i;
        } else {
            out.append(name, i, static_cast<std::size_t>(taken));
            i += static_cast<std::size_t>(taken);
        }
    }
    return out;
}

}  // namespace quillmere::platform
