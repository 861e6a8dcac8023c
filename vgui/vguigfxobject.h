// Retained graphics objects: the abstract base every drawn shape derives
// from, the pointer states handed down to them, and the group that owns a
// list of objects.
//
// Graph elements fill groups with objects when they are realized and draw
// those groups against the rectangle being updated. Objects are plain heap
// objects, not counted: whoever holds one owns it, and a group owns its
// children (a child belongs to one group only). Everything runs on the
// user-interface thread.
#pragma once

#include "colist.h"
#include "vguicolour.h"
#include "vguirect.h"
#include "vstgui/vstgui.h"

// Pointer states handed down to objects; buttons react to them.
enum VGuiGfxState
{
    kGfxStateNone = 0,
    kGfxStateHover = 1,
    kGfxStateLeave = 2,
    kGfxStatePress = 3,
    kGfxStateRelease = 4
};

class VGuiGfxObject
{
public:
    // All-zero extent, margin 0, the default line style (butt cap, miter
    // join, no dashes), line width 0, frame and fill colour opaque white.
    VGuiGfxObject();
    VGuiGfxObject(const VGuiColour& frame, const VGuiColour& fill, VSTGUI::CLineStyle style, double width);
    // The extent is normalised.
    VGuiGfxObject(const VGuiRect& extent, double margin, const VGuiColour& frame, const VGuiColour& fill,
                  VSTGUI::CLineStyle style, double width);
    VGuiGfxObject(const VGuiGfxObject& other) = default;
    VGuiGfxObject& operator=(const VGuiGfxObject&) = delete;
    virtual ~VGuiGfxObject();

    // A new object of the same class, equal to this one, owned by the
    // caller; null for classes that cannot be copied.
    virtual VGuiGfxObject* copy() const;
    // Draws the object unless it lies outside update. Sets on the context
    // whatever it needs and restores nothing.
    virtual void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const = 0;
    // Hands a pointer state to the object. True when it changed how it
    // looks; it has then widened invalid to cover its extent (invalid
    // becomes the extent when it was the empty rectangle). On false invalid
    // is untouched.
    virtual bool state(VGuiGfxState state, const VGuiPoint& point, VGuiRect& invalid);
    // The extent grown on every side by margin + line width / 2.
    virtual VGuiRect physicalExtent() const;
    virtual const VGuiRect& extent() const;
    // The extent's top-left corner.
    virtual const VGuiPoint& origin() const;
    // Left and top edges of the physical extent included, right and bottom
    // excluded.
    virtual bool isIn(const VGuiPoint& point) const;
    // The physical extent meets rect (their intersection is not the empty
    // rectangle): touching along an edge counts, sharing a corner does not.
    virtual bool isIn(const VGuiRect& rect) const;
    virtual void moveBy(const VGuiPoint& offset);

    double margin() const { return margin_; }
    const VSTGUI::CLineStyle& lineStyle() const { return lineStyle_; }
    double lineWidth() const { return lineWidth_; }
    const VGuiColour& frameColour() const { return frameColour_; }
    const VGuiColour& fillColour() const { return fillColour_; }

protected:
    // Widens invalid to cover this object's extent.
    void invalidate(VGuiRect& invalid) const;

    // Mutable for objects that measure themselves in a const operation
    // (the text object's findExtent).
    mutable VGuiRect extent_;
    double margin_;
    VSTGUI::CLineStyle lineStyle_;
    double lineWidth_;
    VGuiColour frameColour_;
    VGuiColour fillColour_;

private:
    mutable VGuiPoint originPoint;
};

// A list of graphics objects; it owns nothing by itself (the group that
// holds it does).
class VGuiGfxObjectList : public OsiList
{
public:
    bool insert(VGuiGfxObject* object) { return OsiList::insert(object); }
    bool append(VGuiGfxObject* object) { return OsiList::append(object); }
    bool remove(VGuiGfxObject* object) { return OsiList::remove(object); }
    VGuiGfxObject* removeFirst() { return static_cast<VGuiGfxObject*>(OsiList::removeFirst()); }
    VGuiGfxObject* removeLast() { return static_cast<VGuiGfxObject*>(OsiList::removeLast()); }
};

class VGuiGfxObjectListIter : public OsiListIter
{
public:
    explicit VGuiGfxObjectListIter(const VGuiGfxObjectList& list, bool modifiable = false)
        : OsiListIter(list, modifiable)
    {
    }
    VGuiGfxObject* first() { return static_cast<VGuiGfxObject*>(OsiListIter::first()); }
    VGuiGfxObject* last() { return static_cast<VGuiGfxObject*>(OsiListIter::last()); }
    VGuiGfxObject* next() { return static_cast<VGuiGfxObject*>(OsiListIter::next()); }
    VGuiGfxObject* prev() { return static_cast<VGuiGfxObject*>(OsiListIter::prev()); }
    VGuiGfxObject* item() const { return static_cast<VGuiGfxObject*>(OsiListIter::item()); }
    VGuiGfxObject* remove() { return static_cast<VGuiGfxObject*>(OsiListIter::remove()); }
};

// Owns its children. After insert, append or findExtent its extent is the
// union of the children's physical extents; its margin is 1.
class VGuiGfxGroup : public VGuiGfxObject
{
public:
    VGuiGfxGroup();
    // A deep copy: the base fields, and a copy of every child, in the same
    // order.
    VGuiGfxGroup(const VGuiGfxGroup& other);
    VGuiGfxGroup& operator=(const VGuiGfxGroup&) = delete;
    ~VGuiGfxGroup() override;

    VGuiGfxObject* copy() const override;
    // Draws every child, first to last; each child culls itself.
    void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const override;
    // Hands the state to every child with the same invalid rectangle; true
    // when at least one child changed.
    bool state(VGuiGfxState state, const VGuiPoint& point, VGuiRect& invalid) override;
    void moveBy(const VGuiPoint& offset) override;

    // At the front, taking ownership; null is ignored.
    void insert(VGuiGfxObject* object);
    // At the back, taking ownership; null is ignored.
    void append(VGuiGfxObject* object);
    // The extent from scratch: all zero without children.
    void findExtent();
    // Deletes every child (from the back); the extent becomes all zero.
    void deleteAll();
    // Hands every child back to the caller without deleting it; the extent
    // becomes all zero.
    void removeAll();

    const VGuiGfxObjectList& children() const { return children_; }
    int64_t count() const { return children_.count(); }

protected:
    VGuiGfxObjectList children_;
};
