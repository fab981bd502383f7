#pragma once

#include <string>

#include "common/platform_status.h"

namespace quillmere {

// Deletes a folder's files (and, with `recursive`, its sub-folders), then the
// folder itself. Entries whose names begin with "." are left alone, and a
// folder that still holds one stays. Links are removed, never entered. A
// folder that cannot be searched at all is left as it is, and that is no
// failure (it is usually not there). Returns success, or the first failure.
// A listing that breaks off half-way is a failure before anything of that
// folder is deleted: what it did not reach may be what the caller meant to
// keep the folder for.
platform::Status RemoveDirectoryTree(const std::string& folder, bool recursive);

}  // namespace quillmere
