/*
 * Keeps ordered collections of item pointers that can be edited while iterators walk over them.
 * Nodes form a ring through the list's own head node, so inserting and removing need no special
 * case at either end. An iterator's link sits in the iterator ring of the node it stands on, and
 * moveTo swaps rings whenever the iterator moves. Removal goes through removeNode, which first
 * sends the node's iterators to a neighbour and then deletes it. forAllDo and sort rely on this to
 * carry on after a removal.
 */
#include "colist.h"

namespace {

enum : int32_t { kForward = 0, kBackward = 1 };

// Valid only for links taken from an iterator ring: there item is the iterator itself, while in a
// list node it is the caller's pointer.
inline OsiListIter* iteratorOf(const OsiListNode* link)
{
    return static_cast<OsiListIter*>(link->item);
}

} // namespace

// ---------------------------------------------------------------------------
// OsiListNode

OsiListNode::OsiListNode(void* item) : next(this), previous(this), iterators(nullptr), item(item) {}

OsiListNode::OsiListNode(OsiListNode* before, void* item)
    : next(this), previous(this), iterators(nullptr), item(item)
{
    if (before != nullptr) {
        next = before;
        // Must be read before before->previous is overwritten. Putting X before B in the ring A, B
        // gives X.previous = A, then A.next = X and B.previous = X.
        previous = before->previous;
        previous->next = this;
        before->previous = this;
    }
}

OsiListNode::~OsiListNode()
{
    // A node that is alone points to itself, so these writes then change nothing.
    previous->next = next;
    next->previous = previous;
    next = this;
    previous = this;
}

void OsiListNode::linkIter(OsiListNode* link)
{
    if (iterators == nullptr) {
        link->next = link;
        link->previous = link;
        iterators = link;
        return;
    }
    // The new link goes second, so the head stays put: adding X to the ring H, A gives H, X, A.
    link->previous = iterators;
    link->next = iterators->next;
    iterators->next->previous = link;
    iterators->next = link;
}

void OsiListNode::unlinkIter(OsiListNode* link)
{
    if (iterators == nullptr)
        return;
    // The head must move on before the link is cut out, or the ring would be entered through a
    // link that no longer belongs to it. A sole link leaves the ring null.
    if (link == iterators)
        iterators = link->next == link ? nullptr : link->next;
    link->previous->next = link->next;
    link->next->previous = link->previous;
    link->next = link;
    link->previous = link;
}

// ---------------------------------------------------------------------------
// OsiList

OsiList::OsiList() : head(nullptr), itemCount(0) {}

OsiList::~OsiList()
{
    // Iterators on item nodes are pushed from neighbour to neighbour until they stand on the
    // sentinel, where the loop below finds them.
    removeAll();
    while (head.iterators != nullptr) {
        OsiListIter* iter = iteratorOf(head.iterators);
        head.unlinkIter(head.iterators);
        iter->owner = nullptr;
        // With no current node, a later move returns null and the iterator's destructor does not
        // touch the destroyed head.
        iter->current = nullptr;
    }
}

bool OsiList::insert(void* item)
{
    // In an empty list head.next is the head itself, so the new node still lands correctly.
    return insert(head.next, item);
}

bool OsiList::insert(OsiListNode* before, void* item)
{
    if (item == nullptr || before == nullptr)
        return false;
    new OsiListNode(before, item);
    ++itemCount;
    return true;
}

bool OsiList::append(void* item)
{
    return insert(&head, item);
}

bool OsiList::remove(void* item)
{
    if (item == nullptr)
        return false;
    for (OsiListNode* node = head.next; node != &head; node = node->next) {
        if (node->item == item) {
            removeNode(node);
            return true;
        }
    }
    return false;
}

void* OsiList::remove(OsiListNode* node)
{
    if (node == nullptr || node == &head)
        return nullptr;
    // Read first, because removeNode deletes the node.
    void* item = node->item;
    removeNode(node);
    return item;
}

void* OsiList::removeFirst()
{
    return itemCount < 1 ? nullptr : remove(head.next);
}

void* OsiList::removeLast()
{
    return itemCount < 1 ? nullptr : remove(head.previous);
}

void OsiList::removeAll()
{
    while (itemCount > 0)
        removeNode(head.next);
}

void OsiList::removeNode(OsiListNode* node)
{
    if (itemCount < 1)
        return;
    // Has to come before the delete, or iterators would keep a pointer to a freed node.
    notifyRemoved(node);
    delete node;
    --itemCount;
}

void OsiList::notifyRemoved(OsiListNode* node) const
{
    // Each call takes the iterator off the node, so the ring empties.
    while (node->iterators != nullptr)
        iteratorOf(node->iterators)->notifyRemoved();
}

void* OsiList::forAllDo(bool (*fn)(void* item, void* data), void* data) const
{
    if (fn == nullptr)
        return nullptr;
    // Walking with an iterator is what lets fn remove its item: if it removes B from A, B, C, the
    // iterator steps back to A and next gives C.
    OsiListIter iter(this);
    for (void* item = iter.first(); item != nullptr; item = iter.next()) {
        if (fn(item, data))
            return item;
    }
    return nullptr;
}

// The items up to predecessor are already in order, and outer stands on the one after it. With 1,
// 3, 2: 3 stays; 2 is less than 3, so it is taken out, walker goes back from 3 to 1, and 2 is
// inserted after 1. An empty list never enters the loop, and a single item is compared with
// nothing.
void OsiList::sort(int (*compare)(const void*, const void*), void (*dispose)(void*))
{
    if (compare == nullptr)
        return;
    OsiListIter outer(this, true);
    outer.first();
    outer.next();
    OsiListNode* predecessor = head.next;
    while (predecessor != &head) {
        OsiListNode* node = outer.node();
        if (node != &head) {
            void* b = node->item;
            const int c = compare(b, predecessor->item);
            if (c < 0) {
                // b moves back: past every item that is greater or equal.
                removeNode(node); // outer steps back onto the predecessor
                OsiListIter walker(outer);
                bool placed = false;
                for (void* x = walker.item(); x != nullptr; x = walker.prev()) {
                    const int d = compare(b, x);
                    if (d > 0) {
                        // The first smaller item found going back marks the place, so b goes
                        // directly after it.
                        insert(walker.node()->next, b);
                        placed = true;
                        break;
                    }
                    // b is already out of the list here, so dispose may free it.
                    if (d == 0 && dispose != nullptr) {
                        dispose(b);
                        placed = true;
                        break;
                    }
                }
                // The walker reached the sentinel without finding a smaller item, so b becomes the
                // first.
                if (!placed)
                    insert(b);
            } else if (c == 0 && dispose != nullptr) {
                removeNode(node);
                dispose(b);
            }
        }
        // Read again from outer, since after a removal it stands on the old predecessor, which
        // then serves for the next item too.
        predecessor = outer.node();
        outer.next();
    }
}

// ---------------------------------------------------------------------------
// OsiListIter

OsiListIter::OsiListIter(const OsiList* list, bool modifiable)
    : owner(const_cast<OsiList*>(list)), current(nullptr), link(this), modifiable(modifiable),
      walkDirection(kForward)
{
    // With a null list current stays null, and that is the state in which moves return null
    // without touching owner.
    if (owner != nullptr)
        moveTo(owner->firstNode(), kForward);
}

OsiListIter::OsiListIter(const OsiList& list, bool modifiable) : OsiListIter(&list, modifiable) {}

OsiListIter::OsiListIter(const OsiListIter& other)
    : owner(other.owner), current(nullptr), link(this), modifiable(other.modifiable),
      walkDirection(other.walkDirection)
{
    moveTo(other.current, other.walkDirection);
}

OsiListIter& OsiListIter::operator=(const OsiListIter& other)
{
    if (this != &other) {
        owner = other.owner;
        modifiable = other.modifiable;
        moveTo(other.current, other.walkDirection);
    }
    return *this;
}

OsiListIter::~OsiListIter()
{
    // A link left behind would have the node's ring point into a destroyed iterator.
    detach();
}

void OsiListIter::detach() const
{
    if (current != nullptr)
        current->unlinkIter(&link);
    current = nullptr;
}

void OsiListIter::moveTo(OsiListNode* node, int32_t direction) const
{
    detach();
    current = node;
    if (current != nullptr)
        current->linkIter(&link);
    walkDirection = direction;
}

void* OsiListIter::first()
{
    if (current == nullptr)
        return nullptr;
    moveTo(owner->firstNode(), kForward);
    return current->item;
}

void* OsiListIter::last()
{
    if (current == nullptr)
        return nullptr;
    moveTo(owner->lastNode(), kBackward);
    return current->item;
}

void* OsiListIter::next()
{
    if (current == nullptr)
        return nullptr;
    // The target is worked out before moveTo detaches and clears current.
    moveTo(current->next, kForward);
    return current->item;
}

void* OsiListIter::prev()
{
    if (current == nullptr)
        return nullptr;
    moveTo(current->previous, kBackward);
    return current->item;
}

bool OsiListIter::find(void* item)
{
    // The walk ends at the sentinel's null item, so searching for null gives false.
    for (void* x = first(); x != nullptr; x = next()) {
        if (x == item)
            return true;
    }
    return false;
}

void* OsiListIter::remove()
{
    if (!modifiable || current == nullptr || current == owner->sentinel())
        return nullptr;
    // This iterator is moved off like the others: removing B from A, B, C while walking forward
    // leaves it on A, and next gives C.
    return owner->remove(current);
}

void OsiListIter::notifyRemoved() const
{
    if (current == nullptr)
        return;
    if (current->next == current) {
        // The sentinel of an empty list: nowhere to go.
        current->unlinkIter(&link);
        return;
    }
    // Steps against the walk and keeps walking the same way, so that the
    // next step reaches the neighbour of the removed node even when the
    // node stepped to is removed as well.
    OsiListNode* removed = current;
    // For A, B, C walked forward from B: removing B leads to A, removing A leads to the sentinel,
    // and next then gives C.
    if (walkDirection == kForward)
        moveTo(removed->previous, kForward);
    else
        moveTo(removed->next, kBackward);
}
