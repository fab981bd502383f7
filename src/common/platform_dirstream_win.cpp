#include <windows.h>

#include "common/platform_dirstream.h"
#include "common/platform_names.h"
#include "common/platform_names_win.h"
#include "common/platform_system_calls.h"

namespace quillmere::platform {
namespace {

// Paths and names pass through buffers of MAX_PATH units, terminator
// included; anything longer does not convert and is refused.
constexpr std::size_t kPathUnits = MAX_PATH;

// Names and paths convert in the code page of the narrow file calls, as the
// system converts the names those calls create and open: a name the writer
// made is listed with exactly its bytes, and a reader opens it by them. (The
// C runtime's conversions use its own locale, "C" unless a program sets
// another, which has no narrow form for letters beyond U+00FF.)
bool ToNarrow(const wchar_t* wide, char* out, std::size_t outSize) {
    return ExactNarrow(NarrowNameCodePage(), wide, -1, out, static_cast<int>(outSize)) > 0;
}

}  // namespace

struct DirectoryStream {
    HANDLE search = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW found{};
    bool haveFound = false;  // `found` holds the entry FindFirstFileW returned
    char name[kPathUnits] = {};
    Status status;  // why the listing ended, once it has
};

DirectoryStream* OpenDirectory(const char* path) {
    if (path == nullptr || *path == '\0') return nullptr;

    wchar_t widePath[kPathUnits];
    if (MultiByteToWideChar(NarrowNameCodePage(), 0, path, -1, widePath,
                            static_cast<int>(kPathUnits)) <= 0) {
        return nullptr;
    }

    // The search pattern is the absolute folder path, a separator unless it
    // ends in one already (or in a drive's colon), and "*".
    wchar_t pattern[kPathUnits];
    const DWORD length = systemCalls.GetFullPathNameW(widePath, kPathUnits, pattern, nullptr);
    if (length == 0 || length >= kPathUnits) return nullptr;
    std::size_t end = length;
    const wchar_t last = pattern[end - 1];
    const bool separator = last != L'\\' && last != L'/' && last != L':';
    if (end + (separator ? 1 : 0) + 2 > kPathUnits) return nullptr;  // "*" and terminator
    if (separator) pattern[end++] = L'\\';
    pattern[end++] = L'*';
    pattern[end] = L'\0';

    auto* stream = new DirectoryStream;
    stream->search = systemCalls.FindFirstFileW(pattern, &stream->found);
    if (stream->search == INVALID_HANDLE_VALUE) {
        delete stream;
        return nullptr;
    }
    stream->haveFound = true;
    return stream;
}

const char* ReadDirectory(DirectoryStream* stream) {
    if (stream == nullptr || stream->search == INVALID_HANDLE_VALUE) return nullptr;
    if (stream->haveFound) {
        stream->haveFound = false;
    } else if (!systemCalls.FindNextFileW(stream->search, &stream->found)) {
        if (GetLastError() != ERROR_NO_MORE_FILES) stream->status = LastError("FindNextFileW");
        systemCalls.FindClose(stream->search);
        stream->search = INVALID_HANDLE_VALUE;
        return nullptr;
    }

    // The long name; when it has no narrow form, the 8.3 short name if
    // there is one; else "?", which matches nothing a caller looks for.
    if (ToNarrow(stream->found.cFileName, stream->name, kPathUnits)) return stream->name;
    if (stream->found.cAlternateFileName[0] != L'\0' &&
        ToNarrow(stream->found.cAlternateFileName, stream->name, kPathUnits)) {
        return stream->name;
    }
    stream->name[0] = '?';
    stream->name[1] = '\0';
    return stream->name;
}

Status ListingStatus(const DirectoryStream* stream) {
    return stream == nullptr ? Status() : stream->status;
}

void CloseDirectory(DirectoryStream* stream) {
    if (stream == nullptr) return;
    if (stream->search != INVALID_HANDLE_VALUE) systemCalls.FindClose(stream->search);
    delete stream;
}

}  // namespace quillmere::platform
