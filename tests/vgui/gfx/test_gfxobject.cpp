// The graphics object base and the group: look, extents, hit tests, pointer
// states handed down, culling, ownership, copies and moves.
#include "gfx_fixture.h"

#include <memory>

namespace vgui_gfx_test {
namespace {

// What the fake children did, in order.
struct Log
{
    // One entry per call, such as "draw A", "state A 1" or "delete A", so a test can compare order
    // as well as content.
    std::vector<std::string> events;
    // Matches whole entries, so counting "delete A" leaves out the "delete A'" of a copied child.
    int count(const std::string& event) const
    {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& e : events)
            n += e == event;
        return n;
    }
};

// A child that logs what reaches it. It looks hovered while the pointer of a
// hover state lies on it (unless it does not react) and reports each change.
class FakeChild : public VGuiGfxObject
{
public:
    // Margin and line width are both 0, so the physical extent equals the extent and the tests can
    // use one rectangle for both. The log is held by plain pointer and written to from the
    // destructor, so it must outlive the child; the tests declare it before the group.
    FakeChild(std::string name, const VGuiRect& extent, Log* log, bool reacts = true)
        : VGuiGfxObject(extent, 0.0, kFrame, kFill, VSTGUI::CLineStyle(), 0.0), name(std::move(name)), log(log),
          reacts(reacts)
    {
    }
    // A copy shares the source's log pointer and takes over its hovered flag.
    FakeChild(const FakeChild&) = default;
    ~FakeChild() override { log->events.push_back("delete " + name); }

    // The added apostrophe tells entries of the copy from those of its source, which land in the
    // same log.
    VGuiGfxObject* copy() const override
    {
        auto* c = new FakeChild(*this);
        c->name += "'";
        return c;
    }
    // The context is not touched, so these children can be drawn with a null one. An entry appears
    // only when the update rectangle reaches the child, which makes culling visible in the log.
    void draw(VSTGUI::CDrawContext*, const VGuiRect& update) const override
    {
        if (isIn(update))
            log->events.push_back("draw " + name);
    }
    bool state(VGuiGfxState s, const VGuiPoint& point, VGuiRect& invalid) override
    {
        // Logged before any decision, so a call that changes nothing still leaves a trace.
        log->events.push_back("state " + name + " " + std::to_string(int(s)));
        // A state other than hover clears the flag even when the point lies on the child. With
        // reacts false this is never true, so such a child never reports a change.
        const bool now = reacts && s == kGfxStateHover && isIn(point);
        if (now == hovered)
            return false;
        // The flag is stored before returning, so repeating the same state at the same point
        // reports no change and leaves the invalid rectangle alone.
        hovered = now;
        invalidate(invalid);
        return true;
    }

    std::string name;
    Log* log;
    bool reacts;
    bool hovered = false;
};

// The base as it stands, for the operations it defines itself.
class Bare : public VGuiGfxObject
{
public:
    using VGuiGfxObject::VGuiGfxObject;
    void draw(VSTGUI::CDrawContext*, const VGuiRect&) const override {}
};

// Returns an object the caller owns, either directly or by handing it to a group. The physical
// extent exceeds r by width / 2 on each side: width 2 turns (10, 10, 20, 20) into (9, 9, 21, 21).
VGuiGfxRectangle* rectangle(const VGuiRect& r, double width)
{
    return new VGuiGfxRectangle(r, kFrame, kFill, VSTGUI::CLineStyle(), width);
}

// Goes through three ways to construct an object: with nothing, with extent and margin and look,
// and with the look alone.
TEST(GfxObject, DefaultLookAndBaseOperations)
{
    Bare bare;
    EXPECT_EQ(bare.extent(), VGuiRect());
    EXPECT_EQ(bare.margin(), 0.0);
    EXPECT_EQ(bare.lineWidth(), 0.0);
    EXPECT_EQ(bare.lineStyle(), VSTGUI::CLineStyle());
    EXPECT_EQ(bare.lineStyle().getLineCap(), VSTGUI::CLineStyle::kLineCapButt);
    EXPECT_EQ(bare.lineStyle().getLineJoin(), VSTGUI::CLineStyle::kLineJoinMiter);
    EXPECT_EQ(bare.frameColour(), VGuiColour(255, 255, 255, 255));
    EXPECT_EQ(bare.fillColour(), VGuiColour(255, 255, 255, 255));
    EXPECT_EQ(bare.copy(), nullptr);

    // A rectangle that is not empty is passed in, so any write by the base's state would show.
    VGuiRect invalid(1, 2, 3, 4);
    EXPECT_FALSE(bare.state(kGfxStateHover, VGuiPoint(0, 0), invalid));
    EXPECT_EQ(invalid, VGuiRect(1, 2, 3, 4));

    // An inverted rectangle is normalised; the physical extent grows by
    // margin + width / 2 on every side.
    Bare framed(VGuiRect(20, 30, 10, 5), 1.5, kFrame, kFill, dashed(), 3.0);
    EXPECT_EQ(framed.extent(), VGuiRect(10, 5, 20, 30));
    // The growth is 1.5 + 3 / 2 = 3, so left 10 becomes 7, top 5 becomes 2, right 20 becomes 23
    // and bottom 30 becomes 33.
    EXPECT_EQ(framed.physicalExtent(), VGuiRect(7, 2, 23, 33));
    EXPECT_EQ(framed.origin(), VGuiPoint(10, 5));
    EXPECT_EQ(framed.lineStyle(), dashed());
    EXPECT_EQ(framed.frameColour(), kFrame);
    EXPECT_EQ(framed.fillColour(), kFill);
    // The origin is the top-left of the extent and follows the move: (10, 5) plus (2, -1) gives
    // (12, 4).
    framed.moveBy(VGuiPoint(2, -1));
    EXPECT_EQ(framed.extent(), VGuiRect(12, 4, 22, 29));
    EXPECT_EQ(framed.origin(), VGuiPoint(12, 4));

    Bare looked(kFrame, kFill, dashed(), 2.0);
    EXPECT_EQ(looked.extent(), VGuiRect());
    EXPECT_EQ(looked.margin(), 0.0);
    EXPECT_EQ(looked.lineWidth(), 2.0);
}

// Extent (10, 10, 20, 20) with line width 2: physical extent (9, 9, 21, 21).
TEST(GfxObject, HitTestsUseTheHalfOpenPhysicalExtent)
{
    // No group takes this rectangle, so the test owns it itself.
    const std::unique_ptr<VGuiGfxRectangle> object(rectangle(VGuiRect(10, 10, 20, 20), 2.0));
    ASSERT_EQ(object->physicalExtent(), VGuiRect(9, 9, 21, 21));

    struct PointCase
    {
        VGuiPoint point;
        bool in;
        const char* what;
    };
    // Left and top edges belong to the object, right and bottom ones do not. Thus x = 9 hits and x
    // = 21 misses, while 20.999 still hits.
    const PointCase points[] = {
        {{15, 15}, true, "inside"},
        {{9, 9}, true, "top-left corner"},
        {{9, 15}, true, "left edge"},
        {{15, 9}, true, "top edge"},
        {{21, 15}, false, "right edge"},
        {{15, 21}, false, "bottom edge"},
        {{21, 9}, false, "top-right corner"},
        {{9, 21}, false, "bottom-left corner"},
        {{20.999, 20.999}, true, "just inside the bottom-right corner"},
        {{8.999, 15}, false, "just left"},
        {{15, 8.999}, false, "just above"},
    };
    for (const auto& c : points)
        EXPECT_EQ(object->isIn(c.point), c.in) << c.what << " " << c.point;

    struct RectCase
    {
        VGuiRect rect;
        bool in;
        const char* what;
    };
    // The rectangle test is wider than the point test: a shared stretch of edge counts, a shared
    // corner does not. An update from x = 21 meets the object along x = 21 for y 12 to 18 and is
    // in; one starting at (21, 21) shares a single point and is out.
    const RectCase rects[] = {
        {{15, 15, 30, 30}, true, "overlapping"},
        {{12, 12, 13, 13}, true, "inside"},
        {{0, 0, 100, 100}, true, "containing"},
        {{21, 12, 30, 18}, true, "touching the right edge"},
        {{12, 21, 18, 30}, true, "touching the bottom edge"},
        {{0, 12, 9, 18}, true, "touching the left edge"},
        {{12, 0, 18, 9}, true, "touching the top edge"},
        {{21, 21, 30, 30}, false, "sharing the bottom-right corner"},
        {{0, 0, 9, 9}, false, "sharing the top-left corner"},
        {{21, 0, 30, 9}, false, "sharing the top-right corner"},
        {{30, 30, 40, 40}, false, "apart"},
        {{21.5, 12, 30, 18}, false, "just right of the right edge"},
    };
    for (const auto& c : rects)
        EXPECT_EQ(object->isIn(c.rect), c.in) << c.what << " " << c.rect;
}

// The extent is kept up to date as children are added, and findExtent computes it afresh from the
// children; both must agree.
TEST(GfxGroup, ExtentIsTheUnionOfTheChildrensPhysicalExtents)
{
    VGuiGfxGroup group;
    EXPECT_EQ(group.extent(), VGuiRect());
    EXPECT_EQ(group.margin(), 1.0);

    group.insert(rectangle(VGuiRect(10, 10, 20, 20), 2.0));
    // The child's physical extent counts, not its plain one: line width 2 adds 1 on each side. The
    // group's own margin of 1 then enters only its physical extent.
    EXPECT_EQ(group.extent(), VGuiRect(9, 9, 21, 21));
    EXPECT_EQ(group.physicalExtent(), VGuiRect(8, 8, 22, 22));

    group.append(rectangle(VGuiRect(30, 0, 40, 5), 0.0));
    // With width 0 the new child adds nothing around itself. The union of (9, 9, 21, 21) and (30,
    // 0, 40, 5) is (9, 0, 40, 21).
    EXPECT_EQ(group.extent(), VGuiRect(9, 0, 40, 21));

    // A null child is ignored by both calls: neither the count nor the extent changes.
    group.insert(nullptr);
    group.append(nullptr);
    EXPECT_EQ(group.count(), 2);
    EXPECT_EQ(group.extent(), VGuiRect(9, 0, 40, 21));

    group.findExtent();
    EXPECT_EQ(group.extent(), VGuiRect(9, 0, 40, 21));

    group.deleteAll();
    EXPECT_EQ(group.count(), 0);
    EXPECT_EQ(group.extent(), VGuiRect());
    group.findExtent();
    EXPECT_EQ(group.extent(), VGuiRect());

    // After emptying, the next child's physical extent is the extent again.
    group.insert(rectangle(VGuiRect(50, 50, 60, 60), 4.0));
    // Line width 4 adds 2 on each side, giving 48 to 62. Had the group joined the child to the
    // empty rectangle at the origin, left and top would be 0.
    EXPECT_EQ(group.extent(), VGuiRect(48, 48, 62, 62));

    // The pointers are collected first, because after removeAll the group no longer knows the
    // children and nothing else would lead to them.
    const std::vector<VGuiGfxObject*> handedBack = childrenOf(group);
    group.removeAll();
    EXPECT_EQ(group.count(), 0);
    EXPECT_EQ(group.extent(), VGuiRect());
    ASSERT_EQ(handedBack.size(), 1u);
    // removeAll gives up ownership without deleting, so the test has to.
    delete handedBack[0];
}

TEST(GfxGroup, NestedGroupsGrowByOnePixelPerLevel)
{
    auto* inner = new VGuiGfxGroup;
    // The inner group is filled before it goes into the outer one, whose extent is then taken from
    // the finished inner physical extent.
    inner->insert(rectangle(VGuiRect(10, 10, 20, 20), 0.0));
    EXPECT_EQ(inner->extent(), VGuiRect(10, 10, 20, 20));
    EXPECT_EQ(inner->physicalExtent(), VGuiRect(9, 9, 21, 21));
    VGuiGfxGroup outer;
    outer.insert(inner);
    // Each level adds its margin of 1 to what it holds: 10 to 20 for the box, 9 to 21 outside the
    // inner group, 8 to 22 outside the outer one.
    EXPECT_EQ(outer.extent(), VGuiRect(9, 9, 21, 21));
    EXPECT_EQ(outer.physicalExtent(), VGuiRect(8, 8, 22, 22));
}

// One sequence of pointer states through a group of three fake children (the
// third never reacts). Every state reaches every child, whatever its value.
TEST(GfxGroup, StatesReachEveryChildAndWidenOneInvalidRectangle)
{
    // Declared before the group, so it is destroyed after it; the children still log their
    // deletion when the group goes.
    Log log;
    VGuiGfxGroup group;
    group.append(new FakeChild("A", VGuiRect(0, 0, 10, 10), &log));
    group.append(new FakeChild("B", VGuiRect(20, 0, 30, 10), &log));
    group.append(new FakeChild("C", VGuiRect(40, 0, 50, 10), &log, false));

    struct Step
    {
        // An int rather than the enumeration, so that the table can hold 7.
        int state;
        VGuiPoint point;
        VGuiRect invalidBefore;
        bool changed;
        VGuiRect invalidAfter;
        const char* what;
    };
    // The steps depend on their order, since each starts from the hover flags the previous one
    // left. In the third, A leaves and sets the invalid rectangle to (0, 0, 10, 10), then B joins
    // its own (20, 0, 30, 10), giving (0, 0, 30, 10). In the fourth, B's extent joins the given
    // (100, 0, 110, 10), giving (20, 0, 110, 10).
    const Step steps[] = {
        {kGfxStateHover, {5, 5}, {}, true, {0, 0, 10, 10}, "A hovered: invalid becomes A's extent"},
        {kGfxStateHover, {6, 6}, {100, 0, 110, 10}, false, {100, 0, 110, 10}, "no change: invalid untouched"},
        {kGfxStateHover, {25, 5}, {}, true, {0, 0, 30, 10}, "A left, B hovered: the union of both"},
        {kGfxStateHover, {45, 5}, {100, 0, 110, 10}, true, {20, 0, 110, 10}, "B left: joined to what was there"},
        {kGfxStateHover, {45, 5}, {}, false, {}, "over C, which does not react"},
        {kGfxStateNone, {5, 5}, {}, false, {}, "state 0 is handed down too"},
        {7, {5, 5}, {}, false, {}, "and values outside the enumeration"},
    };
    for (const auto& s : steps) {
        // Only the log starts anew for each step; the group and its hover flags carry on.
        log.events.clear();
        VGuiRect invalid = s.invalidBefore;
        EXPECT_EQ(group.state(VGuiGfxState(s.state), s.point, invalid), s.changed) << s.what;
        EXPECT_EQ(invalid, s.invalidAfter) << s.what;
        const std::string tail = " " + std::to_string(s.state);
        // The group must not stop at the first child that reports a change: when A reacts, B and C
        // are still told.
        EXPECT_EQ(log.events, (std::vector<std::string>{"state A" + tail, "state B" + tail, "state C" + tail}))
            << s.what;
    }

    VGuiGfxGroup empty;
    VGuiRect invalid(1, 1, 2, 2);
    EXPECT_FALSE(empty.state(kGfxStateHover, VGuiPoint(1, 1), invalid));
    // Plain shapes report no change even for a press right on them, so the group returns false and
    // the rectangle stays as it was.
    VGuiGfxGroup shapes;
    shapes.append(rectangle(VGuiRect(0, 0, 10, 10), 1.0));
    EXPECT_FALSE(shapes.state(kGfxStatePress, VGuiPoint(5, 5), invalid));
    EXPECT_EQ(invalid, VGuiRect(1, 1, 2, 2));
}

// Rectangles with line width 2 at x 0, 50 and 100: physical extents
// (-1, -1, 11, 11), (49, -1, 61, 11) and (99, -1, 111, 11).
TEST_F(GfxTest, GroupDrawsItsChildrenInOrderEachCulledByTheUpdate)
{
    // Local to the test body, so its rectangles are gone before TearDown counts the living
    // objects.
    VGuiGfxGroup group;
    group.append(rectangle(VGuiRect(0, 0, 10, 10), 2.0));
    group.append(rectangle(VGuiRect(50, 0, 60, 10), 2.0));
    group.append(rectangle(VGuiRect(100, 0, 110, 10), 2.0));

    // The recorded coordinates are those of the extent; the half stroke beyond it matters for
    // culling only.
    const std::string r1 = "drawRect(0,0,10,10,kDrawFilledAndStroked)";
    const std::string r2 = "drawRect(50,0,60,10,kDrawFilledAndStroked)";
    const std::string r3 = "drawRect(100,0,110,10,kDrawFilledAndStroked)";
    struct Case
    {
        VGuiRect update;
        std::vector<std::string> drawn;
        const char* what;
    };
    // The second rectangle ends at x = 60 and its stroke at 61. So an update from 60.5 or exactly
    // 61 draws it, while 61.5 to 98 lies between 61 and the third's 99 and draws nothing.
    const Case cases[] = {
        {{0, 0, 200, 20}, {r1, r2, r3}, "all, first to last"},
        {{52, 2, 55, 5}, {r2}, "inside the second"},
        {{60.5, 0, 62, 10}, {r2}, "the half stroke beyond the extent counts"},
        {{61, 0, 70, 10}, {r2}, "touching the second's physical edge"},
        {{61.5, 0, 98, 10}, {}, "between the second and the third"},
        {{61, 11, 70, 20}, {}, "sharing the second's corner"},
        {{300, 300, 400, 400}, {}, "far away"},
    };
    for (const auto& c : cases) {
        context->clear();
        group.draw(context, c.update);
        EXPECT_EQ(context->texts("drawRect"), c.drawn) << c.what;
    }

    context->clear();
    // Drawing without a context must return normally.
    group.draw(nullptr, VGuiRect(0, 0, 200, 20));
    EXPECT_TRUE(context->records().empty());
}

TEST(GfxGroup, OwnsItsChildren)
{
    Log log;
    {
        VGuiGfxGroup group;
        group.append(new FakeChild("A", VGuiRect(0, 0, 1, 1), &log));
        group.append(new FakeChild("B", VGuiRect(0, 0, 1, 1), &log));
        group.append(new FakeChild("C", VGuiRect(0, 0, 1, 1), &log));
        group.deleteAll();
        // Deletion runs from the last child to the first.
        EXPECT_EQ(log.events, (std::vector<std::string>{"delete C", "delete B", "delete A"}));

        log.events.clear();
        group.append(new FakeChild("D", VGuiRect(0, 0, 1, 1), &log));
        auto* inner = new VGuiGfxGroup;
        inner->append(new FakeChild("E", VGuiRect(0, 0, 1, 1), &log));
        group.append(inner);
        group.append(new FakeChild("F", VGuiRect(0, 0, 1, 1), &log));

        // removeAll hands the children back undeleted.
        const std::vector<VGuiGfxObject*> children = childrenOf(group);
        group.removeAll();
        EXPECT_TRUE(log.events.empty());
        // Appending in the old order gives ownership back to the group, so its destructor has D,
        // the inner group and F to delete.
        for (VGuiGfxObject* child : children)
            group.append(child);
    }
    // The destructor deletes from the back; a nested group deletes its own.
    EXPECT_EQ(log.events, (std::vector<std::string>{"delete F", "delete E", "delete D"}));
}

TEST(GfxGroup, CopyIsDeepAndKeepsTheOrder)
{
    Log log;
    // On the heap so that the source can be destroyed while its copy lives on.
    auto source = std::make_unique<VGuiGfxGroup>();
    source->append(new FakeChild("A", VGuiRect(0, 0, 10, 10), &log));
    // insert puts B in front of A, so the order differs from the order of creation and a copy that
    // reversed or rebuilt it would show.
    source->insert(new FakeChild("B", VGuiRect(20, 0, 30, 10), &log));
    auto* inner = new VGuiGfxGroup;
    inner->append(new FakeChild("C", VGuiRect(40, 0, 50, 10), &log));
    source->append(inner);

    // copy returns a new object the caller owns. It is declared after the log, so the copied
    // children can still write to it when they go.
    std::unique_ptr<VGuiGfxObject> copied(source->copy());
    auto* copy = dynamic_cast<VGuiGfxGroup*>(copied.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->extent(), source->extent());
    EXPECT_EQ(copy->margin(), 1.0);
    ASSERT_EQ(copy->count(), 3);
    const std::vector<VGuiGfxObject*> from = childrenOf(*source);
    const std::vector<VGuiGfxObject*> to = childrenOf(*copy);
    for (size_t i = 0; i < from.size(); ++i)
        EXPECT_NE(from[i], to[i]);

    log.events.clear();
    copy->draw(nullptr, VGuiRect(0, 0, 100, 100));
    // The apostrophes prove that the copied children draw, not the source's. "draw C'" also shows
    // that the nested group was copied with its content.
    EXPECT_EQ(log.events, (std::vector<std::string>{"draw B'", "draw A'", "draw C'"}));

    log.events.clear();
    // With exactly three entries, one for each source child, no copied child was deleted along
    // with the source.
    source.reset();
    EXPECT_EQ(log.count("delete A"), 1);
    EXPECT_EQ(log.count("delete B"), 1);
    EXPECT_EQ(log.count("delete C"), 1);
    EXPECT_EQ(log.events.size(), 3u);
    log.events.clear();
    // Drawing again after the source is gone shows that the copy does not lean on the source's
    // children.
    copy->draw(nullptr, VGuiRect(0, 0, 100, 100));
    EXPECT_EQ(log.events, (std::vector<std::string>{"draw B'", "draw A'", "draw C'"}));
}

TEST(GfxGroup, MoveByMovesEveryLevel)
{
    auto* inner = new VGuiGfxGroup;
    auto* box = rectangle(VGuiRect(10, 10, 20, 20), 2.0);
    auto* line = new VGuiGfxLine(VGuiPoint(0, 0), VGuiPoint(5, 8), kFrame, VSTGUI::CLineStyle(), 1.0);
    inner->append(box);
    inner->append(line);
    const VGuiPoint corners[] = {{30, 30}, {40, 25}};
    auto* polyline = new VGuiGfxPolyline(corners, 2, kFrame, kFill, VSTGUI::CLineStyle(), 1.0);
    // Owns the whole tree through its two children, so the raw pointers above stay valid until the
    // end of the test.
    VGuiGfxGroup outer;
    outer.append(inner);
    outer.append(polyline);
    // Both extents are taken once the tree is complete, as the base for the expected values.
    const VGuiRect innerBefore = inner->extent();
    const VGuiRect outerBefore = outer.extent();

    const VGuiPoint by(3, -4);
    outer.moveBy(by);
    VGuiRect expected = outerBefore;
    expected.offset(by);
    EXPECT_EQ(outer.extent(), expected);
    expected = innerBefore;
    expected.offset(by);
    EXPECT_EQ(inner->extent(), expected);
    // The box sits two levels down and must move exactly once: (10, 10, 20, 20) plus (3, -4) gives
    // (13, 6, 23, 16).
    EXPECT_EQ(box->extent(), VGuiRect(13, 6, 23, 16));
    EXPECT_EQ(line->first(), VGuiPoint(3, -4));
    EXPECT_EQ(line->second(), VGuiPoint(8, 4));
    // The second corner (40, 25) becomes (43, 21), so the stored points move and not just the
    // extent.
    EXPECT_EQ(polyline->point(1), VGuiPoint(43, 21));

    // Moving keeps each extent what it would be computed from the children.
    const VGuiRect moved = outer.extent();
    outer.findExtent();
    EXPECT_EQ(outer.extent(), moved);
    const VGuiRect innerMoved = inner->extent();
    // The inner group is recomputed separately, to compare its stored extent with its own
    // children.
    inner->findExtent();
    EXPECT_EQ(inner->extent(), innerMoved);
}

} // namespace
} // namespace vgui_gfx_test
