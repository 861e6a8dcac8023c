// The concrete graphics objects graph elements build their pictures from:
// rectangles, rounded rectangles, ellipses, free paths, two-point lines,
// polylines and bitmaps; and the polyline builder, which cuts a stream of pen
// moves into polylines of bounded length, optionally clipped to a rectangle.
//
// Every object draws only when its physical extent meets the update
// rectangle, strokes in its frame colour and fills in its fill colour. A null
// context draws nothing. Copies are deep (a bitmap's copy shares the bitmap
// and holds a reference of its own); assignment is deleted, as in the base.
#pragma once

#include "vguigfxobject.h"

// Filled in the fill colour and outlined in the frame colour.
class VGuiGfxRectangle : public VGuiGfxObject
{
public:
    VGuiGfxRectangle(const VGuiRect& rect, const VGuiColour& frame, const VGuiColour& fill, VSTGUI::CLineStyle style,
                     double width);
    VGuiGfxRectangle(const VGuiGfxRectangle& other) = default;
    ~VGuiGfxRectangle() override;

    VGuiGfxObject* copy() const override;
    void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const override;
};

// Filled only, in the fill colour, whatever the line width.
class VGuiGfxRoundRectangle : public VGuiGfxRectangle
{
public:
    VGuiGfxRoundRectangle(const VGuiRect& rect, double radius, const VGuiColour& frame, const VGuiColour& fill,
                          VSTGUI::CLineStyle style, double width);
    VGuiGfxRoundRectangle(const VGuiGfxRoundRectangle& other) = default;
    ~VGuiGfxRoundRectangle() override;

    VGuiGfxObject* copy() const override;
    void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const override;

    double cornerRadius() const { return cornerRadius_; }

private:
    double cornerRadius_;
};

// Inscribed in the extent; filled and outlined.
class VGuiGfxEllipse : public VGuiGfxObject
{
public:
    VGuiGfxEllipse(const VGuiRect& rect, const VGuiColour& frame, const VGuiColour& fill, VSTGUI::CLineStyle style,
                   double width);
    // The extent is width by height around the centre (normalised, so
    // negative sizes give the same ellipse as positive ones).
    VGuiGfxEllipse(const VGuiPoint& centre, double width, double height, const VGuiColour& frame,
                   const VGuiColour& fill, VSTGUI::CLineStyle style, double lineWidth);
    VGuiGfxEllipse(const VGuiGfxEllipse& other) = default;
    ~VGuiGfxEllipse() override;

    VGuiGfxObject* copy() const override;
    void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const override;
};

// A free figure: the caller adds it to the path that beginPath returns and
// then calls endPath. Drawn filled. moveBy moves the extent only; the figure
// stays where it was built.
class VGuiGfxPath : public VGuiGfxObject
{
public:
    // The extent is the rectangle until endPath; no path yet.
    VGuiGfxPath(const VGuiRect& rect, const VGuiColour& frame, const VGuiColour& fill, VSTGUI::CLineStyle style,
                double width);
    // The copy holds the path's own copy, which the drawing layer may not
    // make (then the copy has no path until its own beginPath).
    VGuiGfxPath(const VGuiGfxPath& other);
    ~VGuiGfxPath() override;

    VGuiGfxObject* copy() const override;
    // Draws nothing while there is no path.
    void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const override;

    // Gives up the path held so far, makes a new one with the context and
    // returns it (the object keeps it). Null, and no path held, when the
    // context is null or makes no path.
    VSTGUI::CGraphicsPath* beginPath(VSTGUI::CDrawContext* context);
    // The extent becomes the path's bounding box; nothing happens without a
    // path.
    void endPath();

    VSTGUI::CGraphicsPath* path() const { return path_; }

private:
    VSTGUI::CGraphicsPath* path_;
};

// One stroked segment. Frame and fill colour are both the line's colour.
class VGuiGfxLine : public VGuiGfxObject
{
public:
    // The extent is the bounding box of the two points.
    VGuiGfxLine(const VGuiPoint& first, const VGuiPoint& second, const VGuiColour& colour, VSTGUI::CLineStyle style,
                double width);
    VGuiGfxLine(const VGuiGfxLine& other) = default;
    ~VGuiGfxLine() override;

    VGuiGfxObject* copy() const override;
    void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const override;
    // The first point.
    const VGuiPoint& origin() const override;
    // Moves the extent and both points.
    void moveBy(const VGuiPoint& offset) override;

    const VGuiPoint& first() const { return first_; }
    const VGuiPoint& second() const { return second_; }

private:
    VGuiPoint first_;
    VGuiPoint second_;
};

// An open polyline, stroked segment by segment and never filled. A closed
// figure repeats its first point at the end. A polyline of no points has the
// all-zero extent, origin (0, 0) and draws nothing; one of one point draws
// nothing visible. Under an update rectangle that does not hold the whole
// polyline only the segments whose strokes can reach the rectangle are
// drawn, which leaves the pixels inside it as a whole draw leaves them.
class VGuiGfxPolyline : public VGuiGfxObject
{
public:
    // count points, all (0, 0), to be set with point(p, i) and followed by
    // findExtent(); the extent is all zero. A count below 0 is taken as 0.
    VGuiGfxPolyline(int count, const VGuiColour& frame, const VGuiColour& fill, VSTGUI::CLineStyle style,
                    double width);
    // Copies count points; the extent is their bounding box. Null points
    // leave them all (0, 0) and the extent all zero.
    VGuiGfxPolyline(const VGuiPoint* points, int count, const VGuiColour& frame, const VGuiColour& fill,
                    VSTGUI::CLineStyle style, double width);
    // A copy of its own of the points.
    VGuiGfxPolyline(const VGuiGfxPolyline& other);
    ~VGuiGfxPolyline() override;

    VGuiGfxObject* copy() const override;
    void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const override;
    // The first point; (0, 0) without points.
    const VGuiPoint& origin() const override;
    // Moves the extent and every point.
    void moveBy(const VGuiPoint& offset) override;

    // The i-th point; (0, 0) when i is not below the count or is negative.
    VGuiPoint point(int i) const;
    // Sets the i-th point; ignored when i is out of range.
    void point(const VGuiPoint& p, int i);
    // The extent becomes the bounding box of the points (all zero without
    // points).
    void findExtent();

    int pointCount() const { return pointCount_; }

private:
    int32_t pointCount_;
    VGuiPoint* points;
    mutable VGuiPoint originPoint;
};

// A bitmap drawn unscaled at its extent. moveBy moves the extent, and so the
// picture.
class VGuiGfxBitmap : public VGuiGfxObject
{
public:
    // The extent is topLeft plus the bitmap's width and height; the fill
    // colour is colour, the rest of the look the default. Holds one
    // reference on the bitmap. Without a bitmap the extent has no size (at
    // topLeft) and nothing is drawn.
    VGuiGfxBitmap(VSTGUI::CBitmap* bitmap, const VGuiPoint& topLeft, const VGuiColour& colour);
    // Shares the bitmap, with a reference of its own.
    VGuiGfxBitmap(const VGuiGfxBitmap& other);
    ~VGuiGfxBitmap() override;

    VGuiGfxObject* copy() const override;
    void draw(VSTGUI::CDrawContext* context, const VGuiRect& update) const override;

    VSTGUI::CBitmap* bitmap() const { return bitmap_; }

private:
    VSTGUI::CBitmap* bitmap_;
};

// A list of polylines; it owns nothing by itself.
class VGuiGfxPolylineList : public OsiList
{
public:
    bool insert(VGuiGfxPolyline* polyline) { return OsiList::insert(polyline); }
    bool append(VGuiGfxPolyline* polyline) { return OsiList::append(polyline); }
    bool remove(VGuiGfxPolyline* polyline) { return OsiList::remove(polyline); }
    VGuiGfxPolyline* removeFirst() { return static_cast<VGuiGfxPolyline*>(OsiList::removeFirst()); }
    VGuiGfxPolyline* removeLast() { return static_cast<VGuiGfxPolyline*>(OsiList::removeLast()); }
};

// Cuts a stream of pen moves into polylines. The current run of points is
// kept in one buffer of fixed capacity; a run of two or more points becomes a
// polyline (with the builder's look) when the next run starts or when the
// polylines are handed over. Repeated points are dropped. A full buffer drops
// further lineTo points until the next moveTo or putPolylines.
//
// A point that is not finite ends the current run: the line breaks there and
// the next finite point starts a new run. With a clip rectangle, only what
// lies inside it (edges included) is kept; a clip that holds no point (one
// side inverted or not a number) keeps nothing.
//
// Made for one pass: feed it, hand the polylines over, destroy it. It cannot
// be copied.
class VGuiGfxPolylineBuilder
{
public:
    // A capacity below 0 is taken as 0 (a builder that keeps nothing).
    VGuiGfxPolylineBuilder(int capacity, const VGuiColour& frame, const VGuiColour& fill, VSTGUI::CLineStyle style,
                           double width);
    VGuiGfxPolylineBuilder(const VGuiGfxPolylineBuilder&) = delete;
    VGuiGfxPolylineBuilder& operator=(const VGuiGfxPolylineBuilder&) = delete;
    // Deletes the polylines not handed over.
    virtual ~VGuiGfxPolylineBuilder();

    // Ends the current run and starts a new one at the point; nothing
    // happens when the point is the run's last point.
    void moveTo(const VGuiPoint& point);
    // Extends the current run to the point, the segment clipped to *clip
    // when clip is not null. Without a current run this starts one, as
    // moveTo does.
    void lineTo(const VGuiPoint& point, const VGuiRect* clip);
    // Finishes the current run (a run of one point stays) and hands every
    // polyline built so far to the group, oldest first: each goes to
    // group.insert when atFront is true, to group.append otherwise.
    void putPolylines(VGuiGfxGroup& group, bool atFront);

    // Points in the current run.
    int count() const { return count_; }
    int capacity() const { return capacity_; }

private:
    // A run of two or more points becomes a polyline at the front of the
    // list; the run is then empty.
    void finishRun();
    void append(const VGuiPoint& point) { buffer[count_++] = point; }

    VGuiGfxPolylineList polylines;
    VGuiPoint* buffer;
    int32_t count_;
    int32_t capacity_;
    VSTGUI::CLineStyle lineStyle;
    double lineWidth;
    VGuiColour frameColour;
    VGuiColour fillColour;
};
