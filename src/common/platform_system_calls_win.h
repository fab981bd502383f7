// The Windows file-system calls of the platform layer (see
// platform_system_calls.h). Each entry has the system call's own signature
// and, like the call, sets the thread's last error on failure.
#pragma once

#include <share.h>
#include <windows.h>

#include <cstdio>

namespace quillmere::platform {

struct SystemCalls {
    decltype(&::CreateFileA) CreateFileA = &::CreateFileA;
    decltype(&::CreateFileW) CreateFileW = &::CreateFileW;
    decltype(&::GetFileInformationByHandle) GetFileInformationByHandle =
        &::GetFileInformationByHandle;
    decltype(&::GetFinalPathNameByHandleW) GetFinalPathNameByHandleW = &::GetFinalPathNameByHandleW;
    decltype(&::GetFullPathNameW) GetFullPathNameW = &::GetFullPathNameW;
    decltype(&::GetCurrentDirectoryW) GetCurrentDirectoryW = &::GetCurrentDirectoryW;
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
    // The debug log's own file, open for writing by this process alone.
    decltype(&::_fsopen) Fsopen = &::_fsopen;
};

// The table in use. Only a test's ScopedSystemCalls changes it, while no
// other thread runs library code.
extern SystemCalls systemCalls;

}  // namespace quillmere::platform
