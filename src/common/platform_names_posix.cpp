/*
 * Linux keeps name bytes exactly as given, so there is no code page and nothing is replaced.
 */
#include "common/platform_names.h"

namespace quillmere::platform {

unsigned NarrowNameCodePage() {
    return 0;
}

std::string NameThatListsBack(const std::string& name, char) {
    return name;
}

}  // namespace quillmere::platform
