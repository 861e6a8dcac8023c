// The element base: its defaults, its graph, its copy, its group.
#include "graphdata_fixture.h"

#include "vguigfxshapes.h"

#include <functional>

namespace vgui_graphdata_test {
namespace {

// A graphics object that counts its deletions and looks hovered while a
// hover state's point lies on it.
class CountedObject : public VGuiGfxObject
{
public:
    // Only the extent matters here. deleted points to a counter the test owns; it must outlive the
    // object, because the destructor writes through it.
    CountedObject(const VGuiRect& extent, int* deleted)
        : VGuiGfxObject(extent, 0.0, VGuiColour(), VGuiColour(), VSTGUI::CLineStyle(), 0.0), deleted(deleted)
    {
    }
    ~CountedObject() override { ++*deleted; }
    void draw(VSTGUI::CDrawContext*, const VGuiRect&) const override {}
    // hovered becomes true only for a hover state whose point lies inside, and false for any other
    // state or point. The answer tells whether it flipped. With extent (0,0,10,10), hover at (5,5)
    // gives true, the same call again gives false, and a leave at (5,5) gives true once more.
    bool state(VGuiGfxState s, const VGuiPoint& point, VGuiRect& invalid) override
    {
        const bool now = s == kGfxStateHover && isIn(point);
        if (now == hovered)
            return false;
        hovered = now;
        // Reached only on a flip, so an object that did not change adds nothing to the caller's
        // rectangle.
        invalidate(invalid);
        return true;
    }
    int* deleted;
    bool hovered = false;
};

using ElementTest = GraphDataTest;

TEST_F(ElementTest, DefaultsAndHandlersThatLetEveryEventGoOn)
{
    FakeElement element;
    EXPECT_EQ(element.graph, nullptr);
    EXPECT_EQ(element.extent, VGuiRect());
    EXPECT_EQ(element.group.count(), 0);
    EXPECT_EQ(element.id, -1);
    EXPECT_FALSE(element.queued);
    EXPECT_TRUE(element.visible_);
    EXPECT_EQ(element.referenceCount(), 1);

    VstKeyCode key = vstgui_standin::virtualKey(VKEY_ESCAPE);
    VSTGUI::CPoint where(3, 4);
    const VSTGUI::CButtonState buttons(VSTGUI::kLButton);
    const VSTGUI::CMouseWheelAxis axis = VSTGUI::kMouseWheelAxisY;
    const float distance = 1.0f;
    // The wrappers give nine handlers one signature, so one loop can drive them; those without a
    // notify flag ignore the argument. Capture by reference makes the calls share where, which
    // lets the check after the loop show that no handler moved it.
    const std::vector<std::pair<const char*, std::function<bool(bool&)>>> handlers = {
        {"keyDown", [&](bool&) { return element.onKeyDownEvent(key, nullptr); }},
        {"keyUp", [&](bool&) { return element.onKeyUpEvent(key, nullptr); }},
        {"down", [&](bool& n) { return element.onMouseDownEvent(where, buttons, n, nullptr); }},
        {"up", [&](bool& n) { return element.onMouseUpEvent(where, buttons, n, nullptr); }},
        {"moved", [&](bool& n) { return element.onMouseMovedEvent(where, buttons, n, nullptr); }},
        {"entered", [&](bool& n) { return element.onMouseEnteredEvent(where, buttons, n, nullptr); }},
        {"exited", [&](bool& n) { return element.onMouseExitedEvent(where, buttons, n, nullptr); }},
        {"cancelled", [&](bool&) { return element.onMouseCancelledEvent(nullptr); }},
        {"wheel", [&](bool& n) { return element.onMouseWheelEvent(where, axis, distance, buttons, n, nullptr); }},
    };
    for (const auto& handler : handlers) {
        // Both start values are tried, because a handler that wrote a constant into the flag would
        // still pass with one of them.
        for (bool notify : {true, false}) {
            bool flag = notify;
            EXPECT_TRUE(handler.second(flag)) << handler.first;
            EXPECT_EQ(flag, notify) << handler.first << ": the shared flag is not the element's to change";
        }
    }
    EXPECT_EQ(where, VSTGUI::CPoint(3, 4));

    // Counting up covers combinations of change flags, not just single ones. The loop ends only
    // because VGuiGraphChanges can hold a value above kGraphChangeAll.
    for (VGuiGraphChanges changes = 0; changes <= kGraphChangeAll; ++changes)
        EXPECT_FALSE(element.shouldInvalidate(changes)) << changes;
}

TEST_F(ElementTest, RegisterGraphClearsQueuedOnlyForADifferentGraph)
{
    FakeElement element(graphToken(0));
    EXPECT_EQ(element.graph, graphToken(0)); // stored as it is
    // Set by hand before the call, so a later false can only come from registerGraph.
    element.queued = true;

    element.registerGraph(graphToken(0));
    EXPECT_TRUE(element.queued);
    EXPECT_EQ(element.graph, graphToken(0));

    element.registerGraph(graphToken(1));
    EXPECT_FALSE(element.queued);
    EXPECT_EQ(element.graph, graphToken(1));

    element.queued = true;
    element.registerGraph(nullptr);
    EXPECT_FALSE(element.queued);
    EXPECT_EQ(element.graph, nullptr);

    // Null again is the same graph: queued stays.
    element.queued = true;
    element.registerGraph(nullptr);
    EXPECT_TRUE(element.queued);
}

TEST_F(ElementTest, CopyTakesExtentAndIdAndStartsAfresh)
{
    int deleted = 0;
    auto* source = new FakeElement(graphToken(2));
    source->extent = VGuiRect(1, 2, 30, 40);
    source->id = 17;
    source->queued = true;
    source->visible_ = false;
    // The group takes over the object: the test never deletes it, and the counter shows when the
    // group does.
    source->group.append(new CountedObject(VGuiRect(1, 2, 30, 40), &deleted));

    auto* copy = new FakeElement(*source);
    EXPECT_EQ(copy->extent, VGuiRect(1, 2, 30, 40));
    EXPECT_EQ(copy->id, 17);
    EXPECT_EQ(copy->graph, nullptr);
    EXPECT_FALSE(copy->queued);
    EXPECT_TRUE(copy->visible_);
    EXPECT_EQ(copy->group.count(), 0);
    EXPECT_EQ(copy->referenceCount(), 1);
    EXPECT_EQ(source->referenceCount(), 1);
    // The copy goes first. Had it shared the source's group, the counter would already be 1 here
    // instead of after the source's release.
    copy->release();
    EXPECT_EQ(deleted, 0) << "the source's objects stay with the source";
    EXPECT_EQ(source->group.count(), 1);
    source->release();
    EXPECT_EQ(deleted, 1);
}

TEST_F(ElementTest, DestructionDeletesTheGroupsObjects)
{
    int deleted = 0;
    auto* element = new FakeElement();
    for (int i = 0; i < 3; ++i)
        element->group.append(new CountedObject(VGuiRect(0, 0, 10, 10), &deleted));
    element->release();
    EXPECT_EQ(deleted, 3);
}

TEST_F(ElementTest, StateGoesToTheGroup)
{
    // Declared before element and so destroyed after it; the group's objects still count into it
    // while element goes away.
    int deleted = 0;
    FakeElement element;
    VGuiRect invalid;
    EXPECT_FALSE(element.state(kGfxStateHover, VGuiPoint(5, 5), invalid));

    element.group.append(new CountedObject(VGuiRect(0, 0, 10, 10), &deleted));
    element.group.append(new CountedObject(VGuiRect(20, 0, 30, 10), &deleted));
    EXPECT_TRUE(element.state(kGfxStateHover, VGuiPoint(5, 5), invalid));
    // The second object, at x 20 to 30, is not hit and was not hovered before, so it reports no
    // change. The result is therefore the first extent alone and not the union (0,0,30,10).
    EXPECT_EQ(invalid, VGuiRect(0, 0, 10, 10));
    EXPECT_FALSE(element.state(kGfxStateHover, VGuiPoint(5, 5), invalid)) << "nothing changed";
    EXPECT_TRUE(element.state(kGfxStateLeave, VGuiPoint(5, 5), invalid));
}

} // namespace
} // namespace vgui_graphdata_test
