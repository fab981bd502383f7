// The catalogue of natives of the script class "Quillmere", in registration
// order. Scripts declare the same natives (scripts/Quillmere.psc); the order
// here and the argument and result types of each native's own declaration
// are what the machine checks calls against.
#include "plugin/native_catalogue.h"

#include "blueprint/blueprint_catalogue.h"
#include "blueprint/content_readers.h"
#include "blueprint/export_natives.h"
#include "blueprint/header_readers.h"
#include "forms/location_natives.h"
#include "natives/array_natives.h"
#include "plugin/test_natives.h"
#include "vm/host_boundary.h"
#include "vm/native_function.h"

namespace quillmere {
namespace {

constexpr char kClassName[] = "Quillmere";

// One row per native: its script name and the function that makes its
// function object, whose class follows from the native's own signature.
struct NativeRow {
    const char* name;
    FunctionObjectMaker make;
};

// The registration order is the rows' order.
constexpr NativeRow kNatives[] = {
    {"GetOutData", &MakeFunctionObject<&GetOutData>},
    {"GetStructOutData", &MakeFunctionObject<&GetStructOutData>},
    // 3: starting an export
    {"Init", &MakeFunctionObject<&Init>},

    // 4-8: reading a blueprint back
    {"GetBlueprintHeader", &MakeFunctionObject<&GetBlueprintHeader>},
    {"GetPluginsRequired", &MakeFunctionObject<&GetPluginsRequired>},
    {"GetWorkshopData", &MakeFunctionObject<&GetWorkshopData>},
    {"GetItemsFromBlueprint", &MakeFunctionObject<&GetItemsFromBlueprint>},
    {"GetExtraPropsFromBlueprint", &MakeFunctionObject<&GetExtraPropsFromBlueprint>},

    // 9-13: filling the pending export and writing it
    {"SaveHeader", &MakeFunctionObject<&SaveHeader>},
    {"SaveWorkshopData", &MakeFunctionObject<&SaveWorkshopData>},
    {"Save128Items", &MakeFunctionObject<&Save128Items>},
    {"Save128ExtraProps", &MakeFunctionObject<&Save128ExtraProps>},
    {"StoreDataToBlueprint", &MakeFunctionObject<&StoreDataToBlueprint>},

    // 14-15
    {"LoadBlueprintList", &MakeFunctionObject<&LoadBlueprintList>},
    {"GetLocationName", &MakeFunctionObject<&GetLocationName>},

    // 16-35: the array natives, four per element type
    {"NewIntArray", &MakeFunctionObject<&IntArrayNatives::New>},
    {"IntArrayPush", &MakeFunctionObject<&IntArrayNatives::Push>},
    {"IntArraySet", &MakeFunctionObject<&IntArrayNatives::Set>},
    {"IntArrayMerge", &MakeFunctionObject<&IntArrayNatives::Merge>},
    {"NewFloatArray", &MakeFunctionObject<&FloatArrayNatives::New>},
    {"FloatArrayPush", &MakeFunctionObject<&FloatArrayNatives::Push>},
    {"FloatArraySet", &MakeFunctionObject<&FloatArrayNatives::Set>},
    {"FloatArrayMerge", &MakeFunctionObject<&FloatArrayNatives::Merge>},
    {"NewStringArray", &MakeFunctionObject<&StringArrayNatives::New>},
    {"StringArrayPush", &MakeFunctionObject<&StringArrayNatives::Push>},
    {"StringArraySet", &MakeFunctionObject<&StringArrayNatives::Set>},
    {"StringArrayMerge", &MakeFunctionObject<&StringArrayNatives::Merge>},
    {"NewFormArray", &MakeFunctionObject<&FormArrayNatives::New>},
    {"FormArrayPush", &MakeFunctionObject<&FormArrayNatives::Push>},
    {"FormArraySet", &MakeFunctionObject<&FormArrayNatives::Set>},
    {"FormArrayMerge", &MakeFunctionObject<&FormArrayNatives::Merge>},
    {"NewObjectReferenceArray", &MakeFunctionObject<&ObjectReferenceArrayNatives::New>},
    {"ObjectReferenceArrayPush", &MakeFunctionObject<&ObjectReferenceArrayNatives::Push>},
    {"ObjectReferenceArraySet", &MakeFunctionObject<&ObjectReferenceArrayNatives::Set>},
    {"ObjectReferenceArrayMerge", &MakeFunctionObject<&ObjectReferenceArrayNatives::Merge>},

    // 36
    {"GetDLCIndexArray", &MakeFunctionObject<&GetDLCIndexArray>},
};

}  // namespace

bool RegisterNatives(VirtualMachine* vm) noexcept {
    for (const NativeRow& row : kNatives) {
        // A function object the heap could not hold is skipped (and logged);
        // the machine is never handed a null object. Whatever else goes
        // wrong with one native is logged with its name, and the others
        // still register.
        Guarded(
            [&] {
                if (NativeFunctionObject* object = row.make(row.name, kClassName, vm)) {
                    host::RegisterFunction(vm, object);
                }
            },
            [&row](const char* cause) {
                LogError("could not register the native function %s: %s", row.name, cause);
            });
    }
    return true;
}

}  // namespace quillmere
