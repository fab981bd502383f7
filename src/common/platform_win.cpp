// Windows implementation of the platform layer.
#include <share.h>
#include <shlobj.h>
#include <windows.h>

#include <cstring>

#include "common/platform.h"
#include "common/platform_system_calls.h"

namespace quillmere::platform {

// With a null name this is the executable that started the process, and its module handle is its
// load address.
uintptr_t MainModuleBase() {
    return reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr));
}

// Gives the lookup's HRESULT, or an insufficient-buffer HRESULT when the path plus its terminator
// does not fit in outSize (a 40-character path needs 41). In that case out is left empty when
// outSize is non-zero.
int32_t ShellFolderPath(int folderId, char* out, std::size_t outSize, uint32_t& lastError) {
    if (outSize > 0) out[0] = '\0';
    // The system writes up to MAX_PATH characters whatever buffer it is given.
    char path[MAX_PATH] = {};
    const HRESULT result =
        SHGetFolderPathA(nullptr, folderId | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path);
    lastError = GetLastError();
    if (FAILED(result)) return result;
    const std::size_t length = std::strlen(path);
    if (length >= outSize) return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(out, path, length + 1);
    return result;
}

Status MakeDirectory(const char* path) {
    return systemCalls.CreateDirectoryA(path, nullptr) ? Status() : LastError("CreateDirectoryA");
}

std::FILE* OpenDenyWrite(const char* path) {
    // _SH_DENYWR lets other processes read the file but not write it while it is open.
    return systemCalls.Fsopen(path, "w", _SH_DENYWR);
}

}  // namespace quillmere::platform
