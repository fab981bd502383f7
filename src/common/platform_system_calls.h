// Every file-system call the platform layer makes goes through one table of
// function pointers, the system's own calls unless a test has put failing
// ones in their place. It is the seam through which a unit test makes a call
// fail the way a real system does now and then (an interrupted or short
// write, a move refused, a listing that breaks off half-way) and sees what
// the code above does with it; the faults a real file system can be brought
// to (a full disk, refused names, held files) are tested on real folders.
#pragma once

#if defined(_WIN32)
#include "common/platform_system_calls_win.h"
#else
#include "common/platform_system_calls_posix.h"
#endif
