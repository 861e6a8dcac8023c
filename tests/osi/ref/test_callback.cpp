/*
 * Checks a ring of callbacks in which notify walks from one instance round to itself and stops at
 * the first function that returns true. Listener logs its id on every call and can then unlink or
 * delete itself or start a nested pass. Ring owns a head and numbered listeners, and the tests
 * compare its log with the expected order of calls. The later tests change the ring while it is
 * being walked, where a pass must carry on from the right place without touching a removed
 * listener.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <vector>

#include "coref.h"

namespace {

enum class Action { kNone, kUnlinkSelf, kDeleteSelf, kNotifyThenUnlink, kUnlinkInNestedPass };

struct Listener
{
    // The instance keeps this object's address as its data, so a Listener must stay where it was
    // built. Ring therefore holds pointers instead of a vector of objects.
    Listener(int id, std::vector<int>* log, const OsiCallbackInstance* head)
        : id(id), log(log), head(head), instance(&Listener::call, this)
    {
    }

    static bool call(void* data, void* message)
    {
        Listener* self = static_cast<Listener*>(data);
        self->log->push_back(self->id);
        // Read before the switch, because after kDeleteSelf the object no longer exists.
        const bool result = self->result;
        switch (self->action) {
        case Action::kNone:
            break;
        case Action::kUnlinkSelf:
            self->instance.unlink();
            break;
        case Action::kDeleteSelf:
            delete self;
            break;
        case Action::kNotifyThenUnlink:
            // A second pass over the same ring, then the listener goes.
            self->action = Action::kNone;
            self->head->notify(message);
            self->instance.unlink();
            break;
        case Action::kUnlinkInNestedPass:
            // The first call starts a second pass; in that pass the
            // listener unlinks itself.
            self->action = Action::kUnlinkSelf;
            self->head->notify(message);
            break;
        }
        return result;
    }

    int id;
    std::vector<int>* log;
    const OsiCallbackInstance* head;
    bool result = false;
    Action action = Action::kNone;
    OsiCallbackInstance instance;
};

// A head with listeners 0..n-1 linked so that they are notified in id order.
struct Ring
{
    explicit Ring(int n)
    {
        for (int i = 0; i < n; ++i)
            listeners.push_back(new Listener(i, &log, &head));
        for (int i = n - 1; i >= 0; --i)
            head.link(&listeners[static_cast<size_t>(i)]->instance);
    }
    ~Ring()
    {
        for (Listener* listener : listeners)
            delete listener;
    }
    // The listener leaves the ring's bookkeeping (it deletes itself).
    void forget(int id) { listeners[static_cast<size_t>(id)] = nullptr; }

    std::vector<int> log;
    OsiCallbackInstance head;
    std::vector<Listener*> listeners;
};

TEST(CallbackRing, EmptyRingCallsNothing)
{
    OsiCallbackInstance head;
    EXPECT_TRUE(head.isHead());
    EXPECT_FALSE(head.isLinked());
    EXPECT_FALSE(head.notify(nullptr));
}

TEST(CallbackRing, NewestListenerFirstAndStopAtFirstTaker)
{
    std::vector<int> log;
    OsiCallbackInstance head;
    Listener a(0, &log, &head), b(1, &log, &head), c(2, &log, &head);
    // Every link pushes the earlier ones back, which gives c, b, a. In the second pass b returns
    // true, so a is not reached.
    head.link(&a.instance);
    head.link(&b.instance);
    head.link(&c.instance);
    EXPECT_FALSE(head.notify(nullptr));
    EXPECT_EQ(log, (std::vector<int>{2, 1, 0}));

    log.clear();
    c.result = false;
    b.result = true;
    a.result = false;
    EXPECT_TRUE(head.notify(nullptr));
    EXPECT_EQ(log, (std::vector<int>{2, 1}));
}

TEST(CallbackRing, MessageAndDataReachTheFunction)
{
    struct Seen
    {
        void* data = nullptr;
        void* message = nullptr;
    } seen;
    OsiCallbackInstance head;
    OsiCallbackInstance listener(
        [](void* data, void* message) {
            static_cast<Seen*>(data)->data = data;
            static_cast<Seen*>(data)->message = message;
            return false;
        },
        &seen);
    head.link(&listener);
    int message = 0;
    head.notify(&message);
    EXPECT_EQ(seen.data, &seen);
    EXPECT_EQ(seen.message, &message);
}

TEST(CallbackRing, ListenerWithoutFunctionIsSkipped)
{
    Ring ring(2);
    // The silent instance comes first in the ring, so the pass has to step over it to reach the
    // other listeners.
    OsiCallbackInstance silent(nullptr, nullptr);
    ring.head.link(&silent);
    EXPECT_FALSE(ring.head.notify(nullptr));
    EXPECT_EQ(ring.log, (std::vector<int>{0, 1}));
    ring.listeners[1]->result = true;
    ring.log.clear();
    EXPECT_TRUE(ring.head.notify(nullptr));
    EXPECT_EQ(ring.log, (std::vector<int>{0, 1}));
}

TEST(CallbackRing, NotifyFromAListenerStartsAfterIt)
{
    Ring ring(3);
    EXPECT_FALSE(ring.listeners[1]->instance.notify(nullptr));
    // The walk passes over the head and ends back at listener 1.
    EXPECT_EQ(ring.log, (std::vector<int>{2, 0}));
}

TEST(CallbackRing, CopyIsAloneWithTheSameFunctionAndData)
{
    Ring ring(2);
    // A copy takes the function and data but not the place in the ring. A copied head is not a
    // head either.
    OsiCallbackInstance copy(ring.listeners[0]->instance);
    EXPECT_FALSE(copy.isHead());
    EXPECT_FALSE(copy.isLinked());
    OsiCallbackInstance headCopy(ring.head);
    EXPECT_FALSE(headCopy.isHead());
    EXPECT_FALSE(headCopy.isLinked());

    OsiCallbackInstance other;
    other.link(&copy);
    EXPECT_FALSE(other.notify(nullptr));
    EXPECT_EQ(ring.log, (std::vector<int>{0})); // the copy called listener 0's function with its data
    ring.log.clear();
    ring.head.notify(nullptr);
    EXPECT_EQ(ring.log, (std::vector<int>{0, 1}));
}

TEST(CallbackRing, DestroyedListenerLeavesTheRing)
{
    Ring ring(3);
    // The listener must also be forgotten, or the destructor of Ring would delete it a second
    // time.
    delete ring.listeners[1];
    ring.forget(1);
    ring.head.notify(nullptr);
    EXPECT_EQ(ring.log, (std::vector<int>{0, 2}));
}

TEST(CallbackRing, DestroyedHeadLeavesListenersLinkedToOneAnother)
{
    std::vector<int> log;
    auto head = std::make_unique<OsiCallbackInstance>();
    Listener a(0, &log, head.get()), b(1, &log, head.get());
    head->link(&b.instance);
    head->link(&a.instance);
    // From here on the head pointer in both listeners is stale. Only the actions that start a
    // nested pass read it, so a and b must keep Action::kNone.
    head.reset();
    EXPECT_EQ(a.instance.nextInstance(), &b.instance);
    EXPECT_EQ(b.instance.nextInstance(), &a.instance);
    EXPECT_EQ(a.instance.previousInstance(), &b.instance);
    // The pass starts after a, calls b and ends on coming back to a, so only 1 is logged.
    a.instance.notify(nullptr);
    EXPECT_EQ(log, (std::vector<int>{1}));
}

TEST(CallbackRing, LinkingARingSplicesItAfterThisInstance)
{
    Ring ring(2);
    std::vector<int> log;
    OsiCallbackInstance otherHead;
    Listener x(10, &log, &otherHead), y(11, &log, &otherHead);
    // x and y form a ring of their own, then join after listener 0.
    x.instance.link(&y.instance);
    // All four listeners write to one log, so that their order relative to each other can be
    // checked.
    x.log = y.log = &ring.log;
    // The whole ring of x and y goes in between 0 and 1, which gives 0, 10, 11, 1.
    ring.listeners[0]->instance.link(&x.instance);
    ring.head.notify(nullptr);
    EXPECT_EQ(ring.log, (std::vector<int>{0, 10, 11, 1}));
    // Linking null or the instance itself must leave the ring as it is, as the repeated pass
    // shows.
    ring.head.link(nullptr);
    ring.head.link(&ring.head);
    ring.log.clear();
    ring.head.notify(nullptr);
    EXPECT_EQ(ring.log, (std::vector<int>{0, 10, 11, 1}));
}

// Self-removal from inside a callback, at every place in the ring. Every
// other listener is called exactly once, in order, and the ring stays sound
// for the next pass. Under AddressSanitizer a stale access to a deleted
// listener fails the test.
struct SelfRemoval
{
    int size;
    // Index of the listener that removes itself, from 0 to size - 1.
    int actor;
    Action action;
};

void PrintTo(const SelfRemoval& c, std::ostream* os)
{
    *os << (c.action == Action::kDeleteSelf ? "delete " : "unlink ") << c.actor << " of " << c.size;
}

class CallbackSelfRemoval : public ::testing::TestWithParam<SelfRemoval>
{
};

TEST_P(CallbackSelfRemoval, NotifyGoesOnWithTheFollowingListener)
{
    const SelfRemoval c = GetParam();
    Ring ring(c.size);
    ring.listeners[static_cast<size_t>(c.actor)]->action = c.action;
    // Done before the pass, because the listener will delete itself during it and Ring must not
    // delete it again. It stays linked and is still called.
    if (c.action == Action::kDeleteSelf)
        ring.forget(c.actor);
    EXPECT_FALSE(ring.head.notify(nullptr));
    std::vector<int> all;
    for (int i = 0; i < c.size; ++i)
        all.push_back(i);
    // The acting listener is in the list too, since it logs its id before it goes.
    EXPECT_EQ(ring.log, all);

    ring.log.clear();
    ring.head.notify(nullptr);
    std::vector<int> rest;
    for (int i = 0; i < c.size; ++i)
        if (i != c.actor)
            rest.push_back(i);
    EXPECT_EQ(ring.log, rest);
}

// Covers the only, first, middle and last listener. With a size of 1 nothing but the head remains
// for the second pass.
INSTANTIATE_TEST_SUITE_P(
    Places, CallbackSelfRemoval,
    ::testing::Values(SelfRemoval{1, 0, Action::kUnlinkSelf}, SelfRemoval{3, 0, Action::kUnlinkSelf},
                      SelfRemoval{3, 1, Action::kUnlinkSelf}, SelfRemoval{3, 2, Action::kUnlinkSelf},
                      SelfRemoval{1, 0, Action::kDeleteSelf}, SelfRemoval{3, 0, Action::kDeleteSelf},
                      SelfRemoval{3, 1, Action::kDeleteSelf}, SelfRemoval{3, 2, Action::kDeleteSelf}));

TEST(CallbackRing, SelfUnlinkAfterANestedPassKeepsTheOuterPosition)
{
    Ring ring(3);
    // In the inner pass listener 0 only logs, and it unlinks after that pass has ended. The outer
    // pass still stands on it, so its position must have survived the inner one.
    ring.listeners[0]->action = Action::kNotifyThenUnlink;
    ring.head.notify(nullptr);
    // Outer: 0, inner: 0 1 2, outer goes on with 1 2.
    EXPECT_EQ(ring.log, (std::vector<int>{0, 0, 1, 2, 1, 2}));
    ring.log.clear();
    ring.head.notify(nullptr);
    EXPECT_EQ(ring.log, (std::vector<int>{1, 2}));
}

TEST(CallbackRing, SelfUnlinkInsideANestedPassMovesBothPasses)
{
    Ring ring(3);
    // When listener 1 unlinks, both the outer and the inner pass stand on it. Both have to move on
    // to 2, which is why 2 is logged twice.
    ring.listeners[1]->action = Action::kUnlinkInNestedPass;
    ring.head.notify(nullptr);
    // Outer: 0 1, inner: 0 1 (unlinks) 2, outer goes on with 2.
    EXPECT_EQ(ring.log, (std::vector<int>{0, 1, 0, 1, 2, 2}));
    EXPECT_FALSE(ring.listeners[1]->instance.isLinked());
    ring.log.clear();
    ring.head.notify(nullptr);
    EXPECT_EQ(ring.log, (std::vector<int>{0, 2}));
}

TEST(CallbackRing, UnlinkingAnotherListenerNeedsNoFixUp)
{
    Ring ring(3);
    struct Unlinker
    {
        // Points to a const instance: unlink can be called through it.
        const OsiCallbackInstance* victim;
        std::vector<int>* log;
    } unlinker{&ring.listeners[1]->instance, &ring.log};
    OsiCallbackInstance first(
        [](void* data, void*) {
            Unlinker* u = static_cast<Unlinker*>(data);
            u->log->push_back(-1);
            u->victim->unlink();
            return false;
        },
        &unlinker);
    // Goes in front of listener 0. When it removes 1, the pass still stands on this instance,
    // whose next one is 0; the link from 0 already leads to 2 by the time it is followed.
    ring.head.link(&first);
    ring.head.notify(nullptr);
    EXPECT_EQ(ring.log, (std::vector<int>{-1, 0, 2}));
}

} // namespace
