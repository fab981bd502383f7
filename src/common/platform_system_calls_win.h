// The Windows file-system calls of the platform layer (see
// platform_system_calls.h). Each entry has the system call's own signature
// and, like the call, sets the thread's last error on failure.
#pragma once

#include <windows.h>

namespace quillmere::platform {

struct SystemCalls {
    decltype(&::CreateFileA) CreateFileA = &::CreateFileA;
    decltype(&::WriteFile) WriteFile = &::WriteFile;
    decltype(&::FlushFileBuffers) FlushFileBuffers = &::FlushFileBuffers;
    decltype(&::CloseHandle) CloseHandle = &::CloseHandle;
    decltype(&::MoveFileExA) MoveFileExA = &::MoveFileExA;
    decltype(&::DeleteFileA) DeleteFileA = &::DeleteFileA;
    decltype(&::RemoveDirectoryA) RemoveDirectoryA = &::RemoveDirectoryA;
    decltype(&::CreateDirectoryA) CreateDirectoryA = &::CreateDirectoryA;
    decltype(&::SetFileAttributesA) SetFileAttributesA = &::SetFileAttributesA;
    decltype(&::GetFileAttributesA) GetFileAttributesA = &::GetFileAttributesA;
    decltype(&::FindFirstFileA) FindFirstFileA = &::FindFirstFileA;
    decltype(&::FindNextFileA) FindNextFileA = &::FindNextFileA;
    decltype(&::FindFirstFileW) FindFirstFileW = &::FindFirstFileW;
    decltype(&::FindNextFileW) FindNextFileW = &::FindNextFileW;
    decltype(&::FindClose) FindClose = &::FindClose;
};

// The table in use. Only a test's ScopedSystemCalls changes it, while no
// other thread runs library code.
extern SystemCalls systemCalls;

}  // namespace quillmere::platform
