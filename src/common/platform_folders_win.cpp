#include <windows.h>

#include "common/platform_folders.h"
#include "common/platform_names.h"
#include "common/platform_system_calls.h"

namespace quillmere::platform {
namespace {

// The longest path the wide calls take, in UTF-16 units.
constexpr DWORD kLongestPath = 32768;

bool IdentityOf(HANDLE handle, FileIdentity& identity) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!systemCalls.GetFileInformationByHandle(handle, &info)) return false;
    identity = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    return true;
}

// Opens what a path reaches, folders included, for nothing but questions
// about it, sharing everything.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
HANDLE OpenForQueries(const wchar_t* path) {
    return systemCalls.CreateFileW(path, 0, kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}
// The same through the narrow call, which reads the path as the other
// narrow file calls do.
HANDLE OpenForQueries(const char* path) {
    return systemCalls.CreateFileA(path, 0, kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The identity of what `handle` (from OpenForQueries) reaches; closes it.
bool IdentifyOpened(HANDLE handle, FileIdentity& identity) {
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool known = IdentityOf(handle, identity);
    systemCalls.CloseHandle(handle);
    return known;
}

bool IdentifyWide(const std::wstring& path, FileIdentity& identity) {
    return IdentifyOpened(OpenForQueries(path.c_str()), identity);
}

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// A path as the plain form the system gives back: without the long-path
// ("\\?\", "\\?\UNC\") or device ("\\.\") prefix.
std::wstring WithoutPrefix(const std::wstring& path) {
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + path.substr(8);
    if (path.rfind(L"\\\\?\\", 0) == 0 || path.rfind(L"\\\\.\\", 0) == 0) return path.substr(4);
    return path;
}

// `folder` (absolute) and each folder above it, up to its root.
void AddChain(std::wstring folder, std::vector<FileIdentity>& chain) {
    for (;;) {
        FileIdentity identity;
        if (IdentifyWide(folder, identity)) chain.push_back(identity);
        while (folder.size() > 1 && IsSeparator(folder.back())) folder.pop_back();
        const std::size_t cut = folder.find_last_of(L"\\/");
        if (cut == std::wstring::npos || cut < 2) break;
        folder.resize(cut + 1);
    }
}

// Whether an absolute path, without prefix, names "C:\", "\\server\share"
// or "\\" (each with any trailing separators).
bool IsRootSpelling(const std::wstring& path) {
    std::size_t end = path.size();
    while (end > 0 && IsSeparator(path[end - 1])) --end;
    const std::wstring bare = path.substr(0, end);
    if (bare.empty()) return true;
    if (bare.size() == 2 && bare[1] == L':') return true;
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        // \\server\share: two names after the leading pair, nothing more.
        const std::wstring rest = bare.substr(2);
        const std::size_t split = rest.find_first_of(L"\\/");
        return split == std::wstring::npos ||
               rest.find_first_of(L"\\/", split + 1) == std::wstring::npos;
    }
    return false;
}

std::wstring Wide(const std::string& narrow) {
    // The narrow file calls read their paths in this code page.
    const UINT codePage = NarrowNameCodePage();
    const int size = MultiByteToWideChar(codePage, 0, narrow.data(),
                                         static_cast<int>(narrow.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0) {
        MultiByteToWideChar(codePage, 0, narrow.data(), static_cast<int>(narrow.size()),
                            wide.data(), size);
    }
    return wide;
}

}  // namespace

bool PathExists(const std::string& path) {
    return !path.empty() && systemCalls.GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IdentifyPath(const std::string& path, FileIdentity& identity) {
    return !path.empty() && IdentifyOpened(OpenForQueries(path.c_str()), identity);
}

std::vector<FileIdentity> WorkingFolderAndHolders() {
    std::vector<FileIdentity> chain;
    const DWORD size = systemCalls.GetCurrentDirectoryW(0, nullptr);
    if (size == 0) return chain;
    std::wstring current(size, L'\0');
    current.resize(systemCalls.GetCurrentDirectoryW(size, current.data()));
    AddChain(WithoutPrefix(current), chain);

    // Through a junction or link, the folder's own path differs from its
    // spelling; what holds it there is just as much the game's.
    const HANDLE handle = OpenForQueries(current.c_str());
    if (handle != INVALID_HANDLE_VALUE) {
        std::wstring own(kLongestPath, L'\0');
        const DWORD length = systemCalls.GetFinalPathNameByHandleW(handle, own.data(), kLongestPath,
                                                                   FILE_NAME_NORMALIZED);
        systemCalls.CloseHandle(handle);
        if (length > 0 && length < kLongestPath) {
            own.resize(length);
            AddChain(WithoutPrefix(own), chain);
        }
    }
    return chain;
}

bool ResolvesToRoot(const std::string& path) {
    if (path.empty()) return false;
    const std::wstring wide = WithoutPrefix(Wide(path));
    std::wstring full(kLongestPath, L'\0');
    const DWORD length =
        systemCalls.GetFullPathNameW(wide.c_str(), kLongestPath, full.data(), nullptr);
    if (length == 0 || length >= kLongestPath) return false;
    full.resize(length);
    return IsRootSpelling(WithoutPrefix(full));
}

}  // namespace quillmere::platform
