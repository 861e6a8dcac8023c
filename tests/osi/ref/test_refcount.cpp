/*
 * Checks the life of a reference-counted object: it starts with a count of one, survives until the
 * last release, and keeps a count that copying does not carry over. Tracked adds to an int outside
 * the object when it is destroyed, so a test can still read the result once the object is gone.
 * The parameterized test replays a string of operations beside its own expected count.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "coref.h"

namespace {

struct Tracked : OsiReferenceCount
{
    explicit Tracked(int* deletions) : deletions(deletions) {}
    ~Tracked() override { ++*deletions; }
    int* deletions;
};

// A sequence of operations: '+' addRef, '-' release. The object must be
// deleted exactly by the last release and not before.
struct Sequence
{
    const char* ops;
    int deletedAfter; // index of the op after which the object is gone
};

void PrintTo(const Sequence& s, std::ostream* os)
{
    *os << s.ops;
}

class ReferenceSequence : public ::testing::TestWithParam<Sequence>
{
};

TEST_P(ReferenceSequence, DeletedByTheReleaseThatReachesZero)
{
    int deletions = 0;
    Tracked* object = new Tracked(&deletions);
    EXPECT_EQ(object->referenceCount(), 1);
    const std::string ops = GetParam().ops;
    int expected = 1;
    for (size_t i = 0; i < ops.size(); ++i) {
        if (ops[i] == '+') {
            object->addRef();
            ++expected;
        } else {
            object->release();
            --expected;
        }
        // Must come before the count is read below, because the object is freed at this op.
        if (static_cast<int>(i) == GetParam().deletedAfter) {
            EXPECT_EQ(deletions, 1) << "after op " << i;
            break;
        }
        EXPECT_EQ(deletions, 0) << "after op " << i;
        EXPECT_EQ(object->referenceCount(), expected);
    }
    EXPECT_EQ(deletions, 1);
}

// In "+--" the count goes 1, 2, 1, 0, so the op at index 2 deletes.
INSTANTIATE_TEST_SUITE_P(Sequences, ReferenceSequence,
                         ::testing::Values(Sequence{"-", 0}, Sequence{"+--", 2}, Sequence{"++-+---", 6},
                                           Sequence{"+-+--", 4}));

TEST(ReferenceCount, CopyAndAssignmentNeverCopyTheCount)
{
    int deletions = 0;
    Tracked original(&deletions);
    original.addRef();
    original.addRef();
    Tracked copy(original);
    EXPECT_EQ(copy.referenceCount(), 1);
    Tracked* other = new Tracked(&deletions);
    *other = original;
    EXPECT_EQ(other->referenceCount(), 1);
    EXPECT_EQ(original.referenceCount(), 3);
    other->release();
    // Only other has been deleted here; original and copy live on the stack and are destroyed
    // after this check.
    EXPECT_EQ(deletions, 1);
}

TEST(ReferenceCount, ReleaseThroughConstPointer)
{
    int deletions = 0;
    const OsiReferenceCount* object = new Tracked(&deletions);
    object->addRef();
    object->release();
    object->release();
    EXPECT_EQ(deletions, 1);
}

} // namespace
