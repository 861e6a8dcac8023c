// The small types the graph library stands on: points in graph space, the
// curves a data set can be filled from, data sets, the abstract element
// every drawn thing of a graph derives from, the change bits with which a
// graph records what has to be realized again, and the typed lists of
// graph objects.
//
// An element is realized and drawn in two steps: realize rebuilds its
// retained graphics objects (its group) from its data and the graph's axes
// and sets its extent; draw paints those objects. The graph decides when
// an element is realized. Everything runs on the user-interface thread.
#pragma once

#include <cstdint>

#include "colist.h"
#include "coref.h"
#include "string_ext.h"
#include "vguigfxobject.h"
#include "vguirect.h"
#include "vstgui/vstgui.h"

class VGuiGraph;
class VGuiGraphPlot;
class VGuiGraphMarker;

// A point in graph space.
struct VGuiGraphPoint
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    VGuiGraphPoint() = default;
    VGuiGraphPoint(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    // Per component: the smaller of a's and b's when both are positive, the
    // positive one of the two when only one is, else this point's own.
    void minimumPositiveOf(const VGuiGraphPoint& a, const VGuiGraphPoint& b);

    bool operator==(const VGuiGraphPoint& other) const
    {
        return x == other.x && y == other.y && z == other.z;
    }
    bool operator!=(const VGuiGraphPoint& other) const { return !(*this == other); }
    // True when all three components are 0 (an unset range point).
    bool isZero() const { return x == 0.0 && y == 0.0 && z == 0.0; }
};

// A curve from a parameter t to a point.
class VGuiGraphParameterisedFunction
{
public:
    virtual ~VGuiGraphParameterisedFunction() = default;
    virtual void valueAt(VGuiGraphPoint& point, double t) const = 0;
};

// The straight line origin + t * direction: t = 0 gives the start point,
// t = 1 the end point.
class VGuiGraphLineFunction : public VGuiGraphParameterisedFunction
{
public:
    // From (x0, y0, z) to (x1, y1, z).
    VGuiGraphLineFunction(double x0, double y0, double x1, double y1, double z);
    VGuiGraphLineFunction(const VGuiGraphPoint& start, const VGuiGraphPoint& end);
    VGuiGraphLineFunction(const VGuiGraphLineFunction& other) = default;

    void valueAt(VGuiGraphPoint& point, double t) const override;

    VGuiGraphPoint direction;
    VGuiGraphPoint origin;
};

// A data set: an array of points that a plot draws, shared by reference
// count (a plot holds one reference to its data set, a marker one to the set
// it marks). The first count() of capacity() points are in use.
class VGuiGraphData : public OsiReferenceCount
{
public:
    // An empty name, the given id, then size(count, function).
    VGuiGraphData(int count, int id, const VGuiGraphParameterisedFunction* function);
    // Copies name, count, capacity, id and valid, and the points into an
    // array of its own.
    VGuiGraphData(const VGuiGraphData& other);
    VGuiGraphData& operator=(const VGuiGraphData&) = delete;
    ~VGuiGraphData() override;

    // A fresh array of count points, all zero, or filled from function at
    // t = i / (count - 1). A count below 0 is taken as 0.
    void size(int count, const VGuiGraphParameterisedFunction* function);
    // Grows the array to count + extra points when the capacity is below
    // count, keeping the points in use and filling the new ones from
    // function; otherwise only the count changes. Counts below 0 are taken
    // as 0.
    void reSize(int count, int extra, const VGuiGraphParameterisedFunction* function);

    // Per component, over the points in use; (0, 0, 0) when none is.
    VGuiGraphPoint maximum() const;
    VGuiGraphPoint minimum() const;
    // Per component the smallest positive value, starting from initial.
    VGuiGraphPoint minimumPositive(double initial) const;
    // Data sets are not sorted: false, nothing changes.
    bool sort();

    int32_t count() const { return count_; }
    int32_t capacity() const { return capacity_; }
    int32_t id() const { return id_; }
    bool valid() const { return valid_; }
    const string_ext<char>& name() const { return name_; }
    void name(const char* text);

    // The whole array, for loops over 0 .. count() - 1. Null only when the
    // set has no array.
    VGuiGraphPoint* points() { return points_; }
    const VGuiGraphPoint* points() const { return points_; }
    // True when index names a point in use.
    bool contains(int64_t index) const { return index >= 0 && index < count_ && points_; }
    // The point at index, or null when index names no point in use.
    VGuiGraphPoint* point(int64_t index) { return contains(index) ? points_ + index : nullptr; }
    const VGuiGraphPoint* point(int64_t index) const { return contains(index) ? points_ + index : nullptr; }

private:
    VGuiGraphPoint* points_;
    string_ext<char> name_;
    int32_t count_;
    int32_t capacity_;
    int32_t id_;
    bool valid_;
};

// What a graph has to realize again: an int bit set.
typedef int VGuiGraphChanges;
enum
{
    kGraphChangeXAxis = 1,
    kGraphChangeYAxis = 2,
    kGraphChangeZAxis = 4,
    kGraphChangePlots = 8,
    kGraphChangeMarkers = 16,
    kGraphChangeFrame = 32,
    kGraphChangeAll = 63
};

// The abstract base of everything a graph holds and draws: axes, grids,
// plots, markers, cursors and free elements. Counted: the creator holds the
// first reference, a graph that takes the element holds one more.
//
// The event handlers return true to let the graph hand the event on to the
// next receiver, false to stop it there. The notify flag of the mouse
// handlers is shared by all receivers of one event; a cursor sends its
// reading only while it is true.
class VGuiGraphElement : public OsiReferenceCount
{
public:
    VGuiGraphElement();
    // Stores graph without registering anything with it.
    explicit VGuiGraphElement(VGuiGraph* graph);
    // Copies extent and id; the copy has an empty group, no graph, is not
    // queued and is visible.
    VGuiGraphElement(const VGuiGraphElement& other);
    VGuiGraphElement& operator=(const VGuiGraphElement&) = delete;
    // Deletes every object of the group.
    ~VGuiGraphElement() override;

    virtual void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const = 0;
    virtual void realize(VSTGUI::CDrawContext* context) = 0;
    // Hands the state to the group.
    virtual bool state(VGuiGfxState state, const VGuiPoint& point, VGuiRect& invalid);
    virtual bool onKeyDownEvent(VstKeyCode& key, VSTGUI::CView* view);
    virtual bool onKeyUpEvent(VstKeyCode& key, VSTGUI::CView* view);
    virtual bool onMouseDownEvent(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons, bool& notify,
                                  VSTGUI::CView* view);
    virtual bool onMouseUpEvent(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons, bool& notify,
                                VSTGUI::CView* view);
    virtual bool onMouseMovedEvent(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons, bool& notify,
                                   VSTGUI::CView* view);
    virtual bool onMouseEnteredEvent(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons, bool& notify,
                                     VSTGUI::CView* view);
    virtual bool onMouseExitedEvent(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons, bool& notify,
                                    VSTGUI::CView* view);
    virtual bool onMouseCancelledEvent(VSTGUI::CView* view);
    virtual bool onMouseWheelEvent(VSTGUI::CPoint& where, const VSTGUI::CMouseWheelAxis& axis, const float& distance,
                                   const VSTGUI::CButtonState& buttons, bool& notify, VSTGUI::CView* view);
    // Whether the element has to be realized again for these changes.
    virtual bool shouldInvalidate(VGuiGraphChanges changes) const;
    // A different graph clears queued and is stored; the same graph changes
    // nothing.
    virtual void registerGraph(VGuiGraph* graph);

    // These work through the graph (they live with the graph engine).
    // When the element has a graph and shouldInvalidate(changes): queues
    // the element in its graph and adds its extent to the dirty rectangle.
    void checkInvalidate(VGuiGraphChanges changes);
    // Digits of readouts: the graph's frame properties' precision, 3
    // without a graph or frame properties.
    int precision() const;
    // When the element has a visible graph: realized and drawn again at
    // once.
    void refresh();

    VGuiGraph* graph;   // not counted
    VGuiRect extent;    // pixel area of the realized objects
    VGuiGfxGroup group; // the realized objects, owned
    int32_t id;
    bool queued;   // waits in the graph's realize queue
    bool visible_; // drawn and given pointer states; plots: counted in the range and focus
};

// Typed, non-owning lists. Where a graph keeps an element in one of them it
// also holds one reference to it.
class VGuiGraphPlotList : public OsiList
{
public:
    bool insert(VGuiGraphPlot* plot) { return OsiList::insert(plot); }
    bool append(VGuiGraphPlot* plot) { return OsiList::append(plot); }
    bool remove(VGuiGraphPlot* plot) { return OsiList::remove(plot); }
    VGuiGraphPlot* removeFirst() { return static_cast<VGuiGraphPlot*>(OsiList::removeFirst()); }
    VGuiGraphPlot* removeLast() { return static_cast<VGuiGraphPlot*>(OsiList::removeLast()); }
};

class VGuiGraphMarkerList : public OsiList
{
public:
    bool insert(VGuiGraphMarker* marker) { return OsiList::insert(marker); }
    bool append(VGuiGraphMarker* marker) { return OsiList::append(marker); }
    bool remove(VGuiGraphMarker* marker) { return OsiList::remove(marker); }
    VGuiGraphMarker* removeFirst() { return static_cast<VGuiGraphMarker*>(OsiList::removeFirst()); }
    VGuiGraphMarker* removeLast() { return static_cast<VGuiGraphMarker*>(OsiList::removeLast()); }
};

class VGuiGraphElementList : public OsiList
{
public:
    bool insert(VGuiGraphElement* element) { return OsiList::insert(element); }
    bool append(VGuiGraphElement* element) { return OsiList::append(element); }
    bool remove(VGuiGraphElement* element) { return OsiList::remove(element); }
    VGuiGraphElement* removeFirst() { return static_cast<VGuiGraphElement*>(OsiList::removeFirst()); }
    VGuiGraphElement* removeLast() { return static_cast<VGuiGraphElement*>(OsiList::removeLast()); }
};

class VGuiGraphPlotListIter : public OsiListIter
{
public:
    explicit VGuiGraphPlotListIter(const VGuiGraphPlotList& list, bool modifiable = false)
        : OsiListIter(list, modifiable)
    {
    }
    VGuiGraphPlot* first() { return static_cast<VGuiGraphPlot*>(OsiListIter::first()); }
    VGuiGraphPlot* last() { return static_cast<VGuiGraphPlot*>(OsiListIter::last()); }
    VGuiGraphPlot* next() { return static_cast<VGuiGraphPlot*>(OsiListIter::next()); }
    VGuiGraphPlot* prev() { return static_cast<VGuiGraphPlot*>(OsiListIter::prev()); }
    VGuiGraphPlot* item() const { return static_cast<VGuiGraphPlot*>(OsiListIter::item()); }
    VGuiGraphPlot* remove() { return static_cast<VGuiGraphPlot*>(OsiListIter::remove()); }
};

class VGuiGraphMarkerListIter : public OsiListIter
{
public:
    explicit VGuiGraphMarkerListIter(const VGuiGraphMarkerList& list, bool modifiable = false)
        : OsiListIter(list, modifiable)
    {
    }
    VGuiGraphMarker* first() { return static_cast<VGuiGraphMarker*>(OsiListIter::first()); }
    VGuiGraphMarker* last() { return static_cast<VGuiGraphMarker*>(OsiListIter::last()); }
    VGuiGraphMarker* next() { return static_cast<VGuiGraphMarker*>(OsiListIter::next()); }
    VGuiGraphMarker* prev() { return static_cast<VGuiGraphMarker*>(OsiListIter::prev()); }
    VGuiGraphMarker* item() const { return static_cast<VGuiGraphMarker*>(OsiListIter::item()); }
    VGuiGraphMarker* remove() { return static_cast<VGuiGraphMarker*>(OsiListIter::remove()); }
};

class VGuiGraphElementListIter : public OsiListIter
{
public:
    explicit VGuiGraphElementListIter(const VGuiGraphElementList& list, bool modifiable = false)
        : OsiListIter(list, modifiable)
    {
    }
    VGuiGraphElement* first() { return static_cast<VGuiGraphElement*>(OsiListIter::first()); }
    VGuiGraphElement* last() { return static_cast<VGuiGraphElement*>(OsiListIter::last()); }
    VGuiGraphElement* next() { return static_cast<VGuiGraphElement*>(OsiListIter::next()); }
    VGuiGraphElement* prev() { return static_cast<VGuiGraphElement*>(OsiListIter::prev()); }
    VGuiGraphElement* item() const { return static_cast<VGuiGraphElement*>(OsiListIter::item()); }
    VGuiGraphElement* remove() { return static_cast<VGuiGraphElement*>(OsiListIter::remove()); }
};

// First in, first out: the graph's realize queue and the receivers of one
// event.
class VGuiGraphElementQueue : public OsiQueue
{
public:
    bool push(VGuiGraphElement* element) { return OsiQueue::push(element); }
    VGuiGraphElement* pop() { return static_cast<VGuiGraphElement*>(OsiQueue::pop()); }
};
