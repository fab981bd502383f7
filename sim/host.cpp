// Host: one game session on top of the process-wide host image.
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "quillmere_script.h"
#include "sim_world.h"

namespace korvane {

using namespace sim;

namespace {
// Counts live Host objects: the first one sets the ByHash indirection rule, and the last one's
// destructor calls GameReset, so forms and the load order persist while any host lives.
std::atomic<int> liveHosts{0};

// Reads the object's first word as a pointer to its function table and returns entry `slot` cast
// to Sig; the caller must name the signature that slot really has.
template <class Sig>
Sig* FunctionSlot(const void* object, int slot) {
    const auto* table = *static_cast<const abi::AnyFn* const*>(object);
    return reinterpret_cast<Sig*>(table[slot]);
}

// A declared struct member holds a scalar, an object or an array of scalars;
// its type word is the one a script value of that type carries.
uint64_t MemberTypeWord(const MachineState& machine, ScriptType type) {
    // Builds a default value of the type only to ask TypeWordOf for its word; any other type is
    // refused with invalid_argument before DeclareStruct declares anything.
    switch (type) {
        case ScriptType::Int:
        case ScriptType::Float:
        case ScriptType::Bool:
        case ScriptType::String:
        case ScriptType::Form:
        case ScriptType::ObjectReference:
        case ScriptType::IntArray:
        case ScriptType::FloatArray:
        case ScriptType::StringArray: {
            ScriptValue value;
            value.type = type;
            return TypeWordOf(machine, value);
        }
        default:
            throw std::invalid_argument("unsupported struct member type");
    }
}
}  // namespace

// Another script thread holding the lock words of a call's object arguments
// busy (bit 31) for a while, from before the native runs: the native must
// wait for it on its own, and whether it returned first is what a test sees.
class BusyHold {
  public:
    // With zero milliseconds nothing is held and no thread starts. A cell is held only when its
    // type word is a type info with the low bit clear (the bit CallKeepingArray reads as an
    // array), its payload is nonzero and its kind is an object. fetch_or sets bit 31 and leaves
    // the holder count below it untouched.
    BusyHold(uint32_t milliseconds, Cell* args, std::size_t count) {
        if (milliseconds == 0) return;
        for (std::size_t i = 0; i < count; ++i) {
            const Cell& cell = args[i];
            if (!IsTypeInfo(cell.type) || (cell.type & 1) != 0 || cell.payload == 0) continue;
            if (TypeInfoOfWord(cell.type, "a held argument")->kind != abi::typeinfo::kKindObject)
                continue;
            auto* id = reinterpret_cast<Identifier*>(cell.payload);
            std::atomic_ref<uint32_t>(id->lock).fetch_or(abi::kLockBusy);
            held_.push_back(id);
        }
        if (held_.empty()) return;
        // The releaser runs while the native is called; the destructor joins it, so held_ and the
        // identifiers outlive the thread.
        releaser_ = std::thread([this, milliseconds] {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            // Marked first: a native that waited sees the bits clear only after.
            released_.store(true);
            for (Identifier* id : held_) {
                std::atomic_ref<uint32_t>(id->lock).fetch_and(~abi::kLockBusy);
            }
        });
    }
    ~BusyHold() { Join(); }
    BusyHold(const BusyHold&) = delete;
    BusyHold& operator=(const BusyHold&) = delete;

    // True only when something was held and the releaser has not yet marked the release; Run reads
    // it right after the native returns.
    bool StillHeld() const { return !held_.empty() && !released_.load(); }
    void Join() {
        if (releaser_.joinable()) releaser_.join();
    }

  private:
    std::vector<Identifier*> held_;
    std::atomic<bool> released_{false};
    std::thread releaser_;
};

// Per-host state: the machine, the arrays kept for the caller keyed by id, the next id to hand out
// (ids start at 1 and are never reused), and the hold time set by SetBusyArguments.
struct Host::Impl {
    void* vm = nullptr;
    KeptArrays kept;
    uint64_t nextKept = 1;
    uint32_t busyMilliseconds = 0;

    MachineState& Machine() const { return MachineOf(vm, "Host"); }

    // Calls `fn` as the game does: argument cells in a stack frame, slot 22,
    // a result cell that `take` reads or keeps before the argument cells are
    // cleaned up.
    template <typename Take>
    auto Run(const RegisteredFunction* fn, const std::string& className, const std::string& name,
             const std::vector<ScriptValue>& args, Take take) {
        if (!fn) {
            throw std::invalid_argument("no native " + className + "." + name + " is registered");
        }
        // The argument count must equal the registered parameter count exactly; otherwise nothing
        // is built or run.
        if (args.size() != fn->paramTypes.size()) {
            throw std::invalid_argument(className + "." + name + " takes " +
                                        std::to_string(fn->paramTypes.size()) + " arguments, not " +
                                        std::to_string(args.size()));
        }
        // The arguments sit behind other cells of the stack, so a native that
        // ignores the position reads the wrong ones.
        constexpr uint32_t kPosition = 3;
        // For two arguments the stack has five cells: cells 0 to 2 hold int filler and the
        // arguments sit at 3 and 4, and the frame records position 3 and count 2.
        std::vector<Cell> stack(kPosition + args.size());
        for (uint32_t i = 0; i < kPosition; ++i) stack[i] = {abi::type::kInt, 0xBADC0DE0u + i};
        MachineState& machine = Machine();
        std::size_t made = 0;
        // If building a cell throws, only the cells made so far are cleaned up before the rethrow.
        try {
            for (; made < args.size(); ++made) {
                stack[kPosition + made] = MakeCell(machine, args[made], kept);
            }
        } catch (...) {
            for (std::size_t i = 0; i < made; ++i) CellCleanUp(&stack[kPosition + i]);
            throw;
        }
        // Created after the cells exist because it reads their lock words, and before the native
        // runs so that it already finds them busy.
        BusyHold busy(busyMilliseconds, stack.data() + kPosition, args.size());
        static int stackObject = 0;
        abi::StackFrame frame{&stackObject, 0x4652414D45ULL, stack.data(), kPosition,
                              static_cast<uint32_t>(args.size())};
        Cell base{abi::type::kNone, 0};
        Cell result{abi::type::kNone, 0};
        // Scripts on other threads may be calling natives of this machine at
        // the same time: the call's frame and trace are this thread's own
        // until the call is over.
        CallTrace trace;
        // The thread's current call is saved and restored, so a call made while another is under
        // way on this thread leaves the outer frame in place afterwards.
        CallUnderWay& call = CurrentCall();
        const CallUnderWay outer = call;
        call = {&frame, &trace};
        {
            MachineScope scope(vm);
            using RunSlot = bool(void*, Cell*, void*, uint32_t, Cell*, abi::StackFrame*);
            // The function's kRun slot gets its object, a base cell, the machine, 1, the result
            // cell and the frame; its bool becomes the trace's runResult.
            trace.runResult = FunctionSlot<RunSlot>(fn->object, abi::function::kRun)(
                fn->object, &base, vm, 1, &result, &frame);
        }
        // This must be read before Join: once the releaser has finished the flag is always set, so
        // only here can it tell whether the native returned while the objects were still busy.
        trace.returnedWhileBusy = busy.StillHeld();
        busy.Join();
        call = outer;
        {
            // Only the trace of the last finished call is kept on the machine; it replaces the
            // previous one under the book's lock.
            std::lock_guard lock(TheBook().mutex);
            machine.trace = std::move(trace);
        }
        // take runs before the argument cells are cleaned up, so a result that refers to an
        // argument's data is read or kept while that data still exists.
        auto taken = take(result);
        for (std::size_t i = 0; i < args.size(); ++i) CellCleanUp(&stack[kPosition + i]);
        return taken;
    }
};

Host::Host() : impl_(std::make_unique<Impl>()) {
    EnsureImage();
    ObjectTypeInfo(0);  // made now, so its name's reference is not counted as a call's
    // Only the first live host sets ByHash; later hosts keep whatever rule SetIndirection last
    // chose.
    if (liveHosts.fetch_add(1) == 0) SetIndirectionRule(IndirectionRule::ByHash);
    impl_->vm = NewMachine();
}

Host::~Host() {
    MachineState& machine = impl_->Machine();
    // Teardown order: the plan goes back to a default first, the registered functions are
    // destroyed inside the machine scope, kept arrays are released, struct types are forgotten,
    // and only then is the machine deleted.
    machine.plan = FaultPlan{};
    {
        MachineScope scope(impl_->vm);
        DestroyRegisteredFunctions(machine);
    }
    for (auto& [id, kept] : impl_->kept) ArrayRelease(kept.second);
    impl_->kept.clear();
    ForgetStructTypes(machine);
    DeleteMachine(impl_->vm);
    // The last host to go resets the game state: forms, full names, display names and the load
    // order.
    if (liveHosts.fetch_sub(1) == 1) GameReset();
}

void Host::SetLoadOrder(std::vector<std::string> pluginFileNames) {
    GameSetLoadOrder(pluginFileNames);
}

Form* Host::AddForm(uint32_t formId, FormType type) {
    return GameAddForm(formId, static_cast<uint8_t>(type), nullptr, nullptr);
}

Form* Host::AddLocation(uint32_t formId, std::optional<std::string> fullName) {
    return GameAddForm(formId, static_cast<uint8_t>(FormType::Location),
                       fullName ? &*fullName : nullptr, nullptr);
}

// A display name replaces the form's old one and none erases it; adding an id again updates the
// same form in place, even when its type changes.
ObjectReference* Host::AddReference(uint32_t formId, std::optional<std::string> displayName) {
    return static_cast<ObjectReference*>(
        GameAddForm(formId, static_cast<uint8_t>(FormType::ObjectReference), nullptr,
                    displayName ? &*displayName : nullptr));
}

void Host::DeclareStruct(const std::string& scriptName, std::vector<ScriptType> memberTypes) {
    MachineState& machine = impl_->Machine();
    std::vector<uint64_t> words;
    for (ScriptType t : memberTypes) words.push_back(MemberTypeWord(machine, t));
    DeclareStructType(machine, scriptName, words);
}

void Host::DeclareQuillmereStructs() {
    // As the game learns them from the mod's compiled scripts: every struct
    // of the script, members in declaration order.
    const ScriptDeclarations& script = QuillmereScript();
    // Each struct S is declared under the script's name, then #, then S. A member that
    // SimpleScriptType maps to None throws, and the structs declared before it stay declared.
    for (const ScriptStructDeclaration& s : script.structs) {
        std::vector<ScriptType> members;
        for (const ScriptVariable& m : s.members) {
            members.push_back(SimpleScriptType(m.type));
            if (members.back() == ScriptType::None)
                throw std::logic_error("Struct " + s.name + " has a member of type " + m.type +
                                       ", which the game cannot declare");
        }
        DeclareStruct(script.scriptName + "#" + s.name, members);
    }
}

LoadReport Host::LoadPlugin(const std::string& path, const LoadOptions& options) {
    // The scope makes this host's machine current, so the plug-in's start-up runs against it, as
    // registration does below.
    MachineScope scope(impl_->vm);
    return LoadPluginLibrary(path, options);
}

bool Host::Register() {
    MachineScope scope(impl_->vm);
    return CallRegistration(impl_->vm);
}

const std::vector<RegisteredFunction>& Host::Functions() const {
    return impl_->Machine().functions;
}

const RegisteredFunction* Host::FindFunction(const std::string& className,
                                             const std::string& name) const {
    const auto& functions = impl_->Machine().functions;
    // The latest registration of a name wins, as a re-registration replaces.
    for (auto it = functions.rbegin(); it != functions.rend(); ++it) {
        if (it->className == className && it->name == name) return &*it;
    }
    return nullptr;
}

ScriptValue Host::Call(const std::string& className, const std::string& name,
                       const std::vector<ScriptValue>& args) {
    // The result cell is cleaned up right after ReadCell, so the cell keeps no reference once the
    // call is over.
    return impl_->Run(FindFunction(className, name), className, name, args, [](Cell& result) {
        ScriptValue value = ReadCell(result);
        CellCleanUp(&result);
        return value;
    });
}

ScriptArray Host::CallKeepingArray(const std::string& className, const std::string& name,
                                   const std::vector<ScriptValue>& args) {
    return impl_->Run(FindFunction(className, name), className, name, args, [&](Cell& result) {
        const uint64_t word = result.type;
        // An array is one of the three simple array words, or any word above kLastSimple with the
        // low bit set. A non-array or a null array gives an empty ScriptArray after its cell is
        // cleaned up.
        const bool array = word == abi::type::kStringArray || word == abi::type::kIntArray ||
                           word == abi::type::kFloatArray ||
                           (word > abi::type::kLastSimple && (word & 1) != 0);
        if (!array || result.payload == 0) {
            CellCleanUp(&result);
            return ScriptArray{};
        }
        // The result cell's reference passes to the script variable.
        const uint64_t id = impl_->nextKept++;
        // The type word is stored with the pointer, so Read can rebuild the cell later.
        impl_->kept.emplace(id, std::pair(word, reinterpret_cast<ArrayData*>(result.payload)));
        return ScriptArray{id};
    });
}

const CallTrace& Host::LastCall() const {
    return impl_->Machine().trace;
}

ScriptArray Host::KeepArray(const ScriptValue& array) {
    // Refuses non-arrays, None arrays and values that already hold a kept array by id.
    if (!array.IsArray() || array.isNone || array.held.id) {
        throw std::invalid_argument("KeepArray takes an array value that is not None");
    }
    // The new cell's reference belongs to the kept entry until Drop or the destructor releases it.
    Cell cell = MakeCell(impl_->Machine(), array, impl_->kept);
    const uint64_t id = impl_->nextKept++;
    impl_->kept.emplace(id, std::pair(cell.type, reinterpret_cast<ArrayData*>(cell.payload)));
    return ScriptArray{id};
}

ScriptValue Host::Read(ScriptArray array) const {
    auto it = impl_->kept.find(array.id);
    if (it == impl_->kept.end()) throw std::invalid_argument("no such kept array");
    // The cell is rebuilt from the stored word and pointer and is not cleaned up, so the kept
    // reference stays.
    return ReadCell({it->second.first, reinterpret_cast<uint64_t>(it->second.second)});
}

ArrayStorage Host::Storage(ScriptArray array) const {
    auto it = impl_->kept.find(array.id);
    if (it == impl_->kept.end()) throw std::invalid_argument("no such kept array");
    const ArrayData* data = it->second.second;
    // The array is checked before its count and capacity are read.
    CheckArray(data, "reading a kept array");
    return {data->count, data->capacity, reinterpret_cast<uintptr_t>(data)};
}

void Host::Drop(ScriptArray array) {
    auto it = impl_->kept.find(array.id);
    // Dropping an unknown or already dropped id does nothing, whereas Read and Storage throw.
    if (it == impl_->kept.end()) return;
    ArrayRelease(it->second.second);
    impl_->kept.erase(it);
}

void Host::SetFaults(const FaultPlan& plan) {
    MachineState& machine = impl_->Machine();
    std::lock_guard lock(TheBook().mutex);
    machine.plan = plan;
    // The three request counters go back to zero, so requests are counted afresh under the new
    // plan.
    machine.arrayRequests = machine.structRequests = machine.heapRequests = 0;
}

Counters Host::GetCounters() const {
    Counters c;
    {
        Book& book = TheBook();
        std::lock_guard lock(book.mutex);
        c = book.counters;
    }
    // The book's counters are copied under its lock; each live count is then queried on its own
    // after the lock is released.
    c.liveHeapBlocks = HeapLiveBlocks();
    c.liveStringRefs = StringLiveRefs();
    c.liveIdentifiers = LiveIdentifiers();
    c.liveArrays = LiveArrays();
    c.liveStructs = LiveStructs();
    c.typeInfoRefs = TypeInfoRefs();
    c.persistedHandles = PersistedHandles();
    return c;
}

void Host::SetBusyArguments(uint32_t milliseconds) {
    impl_->busyMilliseconds = milliseconds;
}

void Host::SetIndirection(IndirectionRule rule) {
    SetIndirectionRule(rule);
}

void* Host::VirtualMachine() const {
    return impl_->vm;
}

// This is the same call the constructor makes, so it works before any host exists.
uintptr_t Host::ImageBase() {
    return EnsureImage();
}

}  // namespace korvane
