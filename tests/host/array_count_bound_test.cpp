// The New array natives take their count from a script. A count beyond the
// bound is refused at once, with an error line, and makes nothing: not one
// array asked of the game, whatever the element type. Up to the bound every
// count is served.
#include <climits>
#include <string>

#include "import_test_support.h"

namespace quillmere_test {
namespace {

constexpr int32_t kBound = 1000000;

class ArrayCountBoundTest : public ImportTest, public ::testing::WithParamInterface<const char*> {
  protected:
    ScriptValue New(int32_t count) {
        return Call(std::string("New") + GetParam() + "Array", {ScriptValue::Int(count)});
    }
};

TEST_P(ArrayCountBoundTest, CountsBeyondTheBoundAreRefusedWithoutAllocating) {
    struct Case {
        int32_t count;
        const char* line;
    };
    const Case cases[] = {
        {kBound + 1, "refusing to make an array of 1000001 elements: at most 1000000"},
        {INT_MAX, "refusing to make an array of 2147483647 elements: at most 1000000"},
        {-1, "refusing to make an array of -1 elements: at most 1000000"},
        {INT_MIN, "refusing to make an array of -2147483648 elements: at most 1000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const korvane::Counters before = host.GetCounters();
        const LogWatch log;
        EXPECT_TRUE(New(c.count).isNone);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
        const korvane::Counters after = host.GetCounters();
        EXPECT_EQ(after.arraysCreated, before.arraysCreated);
        EXPECT_EQ(after.heapAllocations, before.heapAllocations);
        EXPECT_EQ(after.liveStringRefs, before.liveStringRefs);
    }
}

TEST_P(ArrayCountBoundTest, TheBoundItselfIsServed) {
    const LogWatch log;
    EXPECT_EQ(New(kBound).elements.size(), static_cast<std::size_t>(kBound));
    EXPECT_TRUE(log.Lines().empty());
}

std::string TypeWord(const testing::TestParamInfo<const char*>& info) {
    return info.param;
}

INSTANTIATE_TEST_SUITE_P(EveryElementType, ArrayCountBoundTest,
                         testing::Values("Int", "Float", "String", "Form", "ObjectReference"),
                         TypeWord);

}  // namespace
}  // namespace quillmere_test
