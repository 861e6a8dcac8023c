#include "coref.h"

#include <cstddef>
#include <type_traits>

namespace {

// One pass of notify. current is the loop's current instance; the instance
// being called records &current as its notify position. When a callback
// notifies the same ring again, the inner pass records its own frame and
// keeps the outer one in outer, so unlink can move every loop that is
// calling the instance.
struct NotifyFrame
{
    const OsiCallbackInstance* current;
    const OsiCallbackInstance** outer;
};
static_assert(std::is_standard_layout<NotifyFrame>::value, "frame is reached through its first member");
static_assert(offsetof(NotifyFrame, current) == 0, "frame is reached through its first member");

inline NotifyFrame* frameOf(const OsiCallbackInstance** position)
{
    return reinterpret_cast<NotifyFrame*>(position);
}

} // namespace

OsiCallbackInstance::OsiCallbackInstance()
    : head(true), next(this), previous(this), notifyPosition(nullptr), data(nullptr), function(nullptr)
{
}

OsiCallbackInstance::OsiCallbackInstance(Function function, void* data)
    : head(false), next(this), previous(this), notifyPosition(nullptr), data(data), function(function)
{
}

OsiCallbackInstance::OsiCallbackInstance(const OsiCallbackInstance& other)
    : head(false), next(this), previous(this), notifyPosition(nullptr), data(other.data),
      function(other.function)
{
}

OsiCallbackInstance::~OsiCallbackInstance()
{
    unlink();
}

void OsiCallbackInstance::link(const OsiCallbackInstance* other) const
{
    if (other == nullptr || other == this)
        return;
    const OsiCallbackInstance* otherLast = other->previous;
    const OsiCallbackInstance* oldNext = next;
    next = other;
    other->previous = this;
    otherLast->next = oldNext;
    oldNext->previous = otherLast;
}

void OsiCallbackInstance::unlink() const
{
    // Every notify loop that is calling this instance goes on from its
    // predecessor, so the next step reaches the instance that followed it.
    for (const OsiCallbackInstance** position = notifyPosition; position != nullptr;) {
        NotifyFrame* frame = frameOf(position);
        if (frame->current == this)
            frame->current = previous;
        position = frame->outer;
    }
    notifyPosition = nullptr;

    previous->next = next;
    next->previous = previous;
    next = this;
    previous = this;
}

bool OsiCallbackInstance::notify(void* message) const
{
    NotifyFrame frame{next, nullptr};
    while (frame.current != this) {
        const OsiCallbackInstance* called = frame.current;
        if (called->function != nullptr) {
            frame.outer = called->notifyPosition;
            called->notifyPosition = &frame.current;
            const bool handled = called->function(called->data, message);
            // When the callback unlinked (or destroyed) its instance, unlink
            // already moved frame.current back and dropped the position;
            // the instance must not be touched again.
            if (frame.current == called)
                called->notifyPosition = frame.outer;
            if (handled)
                return true;
        }
        frame.current = frame.current->next;
    }
    return false;
}
