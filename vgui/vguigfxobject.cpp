/*
 * Supplies the default geometry, hit testing and invalidation of drawn objects, and the group that
 * forwards drawing, pointer states and moves to its children. Hit tests and culling go through
 * physicalExtent, so a class that overrides it changes both, while invalidation uses the plain
 * extent. A group widens its extent as children are added and deletes them when it is destroyed.
 */
#include "vguigfxobject.h"

static const VGuiColour kOpaqueWhite(255, 255, 255, 255);

VGuiGfxObject::VGuiGfxObject()
    : margin_(0.0), lineStyle_(), lineWidth_(0.0), frameColour_(kOpaqueWhite), fillColour_(kOpaqueWhite)
{
}

VGuiGfxObject::VGuiGfxObject(const VGuiColour& frame, const VGuiColour& fill, VSTGUI::CLineStyle style, double width)
    : margin_(0.0), lineStyle_(style), lineWidth_(width), frameColour_(frame), fillColour_(fill)
{
}

VGuiGfxObject::VGuiGfxObject(const VGuiRect& extent, double margin, const VGuiColour& frame, const VGuiColour& fill,
                             VSTGUI::CLineStyle style, double width)
    : extent_(extent), margin_(margin), lineStyle_(style), lineWidth_(width), frameColour_(frame), fillColour_(fill)
{
    extent_.normalise();
}

VGuiGfxObject::~VGuiGfxObject() {}

VGuiGfxObject* VGuiGfxObject::copy() const
{
    // A null result tells the group's copy constructor to leave this object out.
    return nullptr;
}

bool VGuiGfxObject::state(VGuiGfxState, const VGuiPoint&, VGuiRect&)
{
    return false;
}

VGuiRect VGuiGfxObject::physicalExtent() const
{
    // A stroke is centred on the edge, so half its width falls outside: margin 1 and line width 4
    // grow each side by 3.
    const double grow = margin_ + lineWidth_ / 2.0;
    return VGuiRect(extent_.left - grow, extent_.top - grow, extent_.right + grow, extent_.bottom + grow);
}

const VGuiRect& VGuiGfxObject::extent() const
{
    return extent_;
}

const VGuiPoint& VGuiGfxObject::origin() const
{
    // The result is a reference, so the corner is stored in a member; the next call on this object
    // overwrites it.
    originPoint = extent_.topLeft();
    return originPoint;
}

bool VGuiGfxObject::isIn(const VGuiPoint& point) const
{
    return physicalExtent().contains(point);
}

bool VGuiGfxObject::isIn(const VGuiRect& rect) const
{
    return !physicalExtent().intersect(rect).isEmpty();
}

void VGuiGfxObject::moveBy(const VGuiPoint& offset)
{
    extent_.offset(offset);
}

void VGuiGfxObject::invalidate(VGuiRect& invalid) const
{
    invalid = invalid.join(extent());
}

VGuiGfxGroup::VGuiGfxGroup() : VGuiGfxObject()
{
    // Counts in the group's own physicalExtent, so a group nested in another adds one pixel on
    // each side.
    margin_ = 1.0;
}

// The extent comes over with the base fields and is not measured again, even when a child could
// not be copied.
VGuiGfxGroup::VGuiGfxGroup(const VGuiGfxGroup& other) : VGuiGfxObject(other)
{
    VGuiGfxObjectListIter it(other.children_);
    for (VGuiGfxObject* child = it.first(); child; child = it.next()) {
        if (VGuiGfxObject* c = child->copy())
            children_.append(c);
    }
}

VGuiGfxGroup::~VGuiGfxGroup()
{
    // Null children are refused on entry, so a null here means the list is empty.
    while (VGuiGfxObject* child = children_.removeLast())
        delete child;
}

VGuiGfxObject* VGuiGfxGroup::copy() const
{
    return new VGuiGfxGroup(*this);
}

void VGuiGfxGroup::draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const
{
    VGuiGfxObjectListIter it(children_);
    for (VGuiGfxObject* child = it.first(); child; child = it.next())
        child->draw(context, update);
}

bool VGuiGfxGroup::state(VGuiGfxState s, const VGuiPoint& point, VGuiRect& invalid)
{
    bool changed = false;
    VGuiGfxObjectListIter it(children_);
    for (VGuiGfxObject* child = it.first(); child; child = it.next()) {
        // The call comes first and the loop goes on after a change, so each child sees the state.
        if (child->state(s, point, invalid))
            changed = true;
    }
    return changed;
}

void VGuiGfxGroup::moveBy(const VGuiPoint& offset)
{
    VGuiGfxObjectListIter it(children_);
    for (VGuiGfxObject* child = it.first(); child; child = it.next())
        child->moveBy(offset);
    // All children moved by the same offset, so shifting their union keeps it right without
    // measuring again.
    VGuiGfxObject::moveBy(offset);
}

void VGuiGfxGroup::insert(VGuiGfxObject* object)
{
    if (!object)
        return;
    children_.insert(object);
    // The first child replaces the old extent and later ones widen it. A child that moves by
    // itself afterwards is not noticed until findExtent runs.
    extent_ = children_.count() == 1 ? object->physicalExtent() : extent_.join(object->physicalExtent());
}

void VGuiGfxGroup::append(VGuiGfxObject* object)
{
    if (!object)
        return;
    children_.append(object);
    extent_ = children_.count() == 1 ? object->physicalExtent() : extent_.join(object->physicalExtent());
}

void VGuiGfxGroup::findExtent()
{
    extent_ = VGuiRect();
    VGuiGfxObjectListIter it(children_);
    // Starting from the empty rectangle adds nothing to the union, as join then yields the child's
    // extent.
    for (VGuiGfxObject* child = it.first(); child; child = it.next())
        extent_ = extent_.join(child->physicalExtent());
}

void VGuiGfxGroup::deleteAll()
{
    while (VGuiGfxObject* child = children_.removeLast())
        delete child;
    extent_ = VGuiRect();
}

void VGuiGfxGroup::removeAll()
{
    // Nothing is returned, so the caller must already hold pointers to the children it now has to
    // delete.
    children_.removeAll();
    extent_ = VGuiRect();
}
