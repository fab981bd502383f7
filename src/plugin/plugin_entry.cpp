// The two functions the script extender finds by name and calls once each,
// in this order, on its plug-in loading thread. Neither lets an exception
// reach the extender: what escapes is logged and the plug-in reports failure.
#include <type_traits>

#include "common/debug_log.h"
#include "common/platform.h"
#include "plugin/native_catalogue.h"
#include "vm/host_boundary.h"
#include "vm/host_interface.h"

#if defined(_WIN32)
#define QUILLMERE_EXPORT extern "C" __declspec(dllexport)
#else
#define QUILLMERE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace quillmere {
namespace {

constexpr char kPluginName[] = "Quillmere";
constexpr uint32_t kPluginVersion = 1;

uint32_t pluginHandle = 0xFFFFFFFF;
const ScriptInterface* scriptInterface = nullptr;

bool Query(const PlexorInterface* plexor, PluginDescription* info) {
    IDebugLog::OpenInShellFolder(platform::kDocumentsFolder, kLogRelativePath);
    LogMessage("Quillmere plugin found.");

    info->descriptionVersion = 1;
    info->name = kPluginName;
    info->version = kPluginVersion;

    pluginHandle = plexor->getPluginHandle();

    if (plexor->runtimeVersion < minimumRuntimeVersion) {
        LogWarning(
            "WARNING: Unsupported runtime version %08X. Only v1.9.4 and higher is supported.",
            plexor->runtimeVersion);
    }
    return true;
}

bool Load(const PlexorInterface* plexor) {
    LogMessage("Quillmere plugin started to load.");

    scriptInterface =
        static_cast<const ScriptInterface*>(plexor->queryInterface(kScriptInterfaceId));
    if (scriptInterface == nullptr || scriptInterface->registerCallback == nullptr) {
        // Without the script interface no native can ever be registered;
        // saying so beats calling through a null record.
        LogError("the script extender offers no script interface; natives not registered");
        return false;
    }
    if (scriptInterface->registerCallback(&RegisterNatives)) {
        LogMessage("Register Succeeded");
    }
    return true;
}

}  // namespace
}  // namespace quillmere

QUILLMERE_EXPORT bool PlexorPlugin_Query(const quillmere::PlexorInterface* plexor,
                                         quillmere::PluginDescription* info) noexcept {
    using namespace quillmere;
    return Guarded(
        false, [&] { return Query(plexor, info); },
        [](const char* cause) { LogError("Quillmere plugin query failed: %s", cause); });
}

QUILLMERE_EXPORT bool PlexorPlugin_Load(const quillmere::PlexorInterface* plexor) noexcept {
    using namespace quillmere;
    return Guarded(
        false, [&] { return Load(plexor); },
        [](const char* cause) { LogError("Quillmere plugin failed to load: %s", cause); });
}

// The exports have the types the contract gives them, never throwing included.
static_assert(std::is_same_v<decltype(&PlexorPlugin_Query), quillmere::QueryEntry>);
static_assert(std::is_same_v<decltype(&PlexorPlugin_Load), quillmere::LoadEntry>);
static_assert(
    std::is_same_v<decltype(&quillmere::RegisterNatives), quillmere::RegistrationCallback>);
