// The Windows side of the narrow names: the one conversion from UTF-16 to the
// code page of the narrow file calls that both the listing and the writer's
// name check rely on.
#pragma once

#include <windows.h>

namespace quillmere::platform {

// Converts `units` UTF-16 units at `wide` (-1: up to and including its zero)
// into `out` in `codePage`, exactly: the length written, or 0 when a
// character has no narrow form of its own there. A "best fit" look-alike or
// the default character would name another file, so neither is accepted.
int ExactNarrow(UINT codePage, const wchar_t* wide, int units, char* out, int outSize);

}  // namespace quillmere::platform
