// Interpolating cubic splines.
//
// OsiCubicSplineInterpolator is a cubic spline through n >= 3 points, read
// through a point callback. It solves a tridiagonal system for the second
// derivative at every point, and evaluates at any x through a caller-owned
// context that remembers the last segment. Natural splines have zero second
// derivatives at the ends and extrapolate with the end cubics; zero-slope
// splines have zero slope at both ends and hold the end values outside the
// range. A spline stores itself into, and loads itself from, a structured
// file as the class block "OsiCubicSplineInterpolator" version 1: n (int32),
// the type (int32), then y, x and the second derivative of every point
// (doubles).
//
// OsiSplineVector is a pair of owned point arrays with ready-made callbacks.
#pragma once

#include <cstdint>

class OsiStructuredFile;

enum OsiCubicSplineType : int32_t {
    kOsiCubicSplineNatural = 0,
    kOsiCubicSplineZeroSlope = 1,
};

// Stores point i into x and y and returns false; returning true aborts the
// reading.
typedef bool (*OsiSplineCallback)(int i, double& x, double& y, void* data);

class OsiSplineVector
{
public:
    // n points, zeroed; no arrays (and n 0) for n below 1 or when the
    // arrays cannot be allocated.
    explicit OsiSplineVector(int n);
    OsiSplineVector(const OsiSplineVector& other);
    OsiSplineVector& operator=(const OsiSplineVector& other);
    virtual ~OsiSplineVector();

    // With data pointing to an OsiSplineVector: stores its point i and
    // returns false; true (abort) for null data, missing arrays or an i
    // outside 0 .. n-1.
    static bool initCallback(int i, double& x, double& y, void* data);
    // The same through pointers; also true when either pointer is null.
    static bool initCallback2(int i, double* x, double* y, void* data);

    double* x;
    double* y;
    int32_t n;

private:
    void release();
    bool allocate(int count);
};

// A spline point: y, x and the second derivative there.
struct OsiCubicSplineNode
{
    double y;
    double x;
    double secondDerivative;
};

// The segment a sequence of evaluations stands on: its first node and that
// node's index. Start it zeroed (as constructed); only the index is used, so
// a context from another spline or from before a rebuild is harmless.
struct OsiCubicSplineContext
{
    const OsiCubicSplineNode* node = nullptr;
    int32_t index = 0;
};

class OsiCubicSplineInterpolator
{
public:
    // Empty, natural.
    OsiCubicSplineInterpolator();
    OsiCubicSplineInterpolator(const OsiCubicSplineInterpolator& other);
    OsiCubicSplineInterpolator& operator=(const OsiCubicSplineInterpolator& other);
    explicit OsiCubicSplineInterpolator(const OsiSplineVector& points);
    OsiCubicSplineInterpolator(OsiCubicSplineType type, const OsiSplineVector& points);
    OsiCubicSplineInterpolator(int n, OsiSplineCallback callback, void* data);
    OsiCubicSplineInterpolator(OsiCubicSplineType type, int n, OsiSplineCallback callback, void* data);
    virtual ~OsiCubicSplineInterpolator();

    // Reads the n points through the callback and computes the spline; the x
    // values must rise strictly. Fewer than 3 points, no callback or an
    // unknown type give false and keep the spline as it was; a callback
    // that aborts leaves the spline empty.
    bool initialise(OsiCubicSplineType type, int n, OsiSplineCallback callback, void* data);

    // Moves the context to the segment that holds x: x_j < x <= x_{j+1},
    // the end segments beyond the ends. Nothing happens on an empty spline.
    void findContext(double x, OsiCubicSplineContext& context) const;
    // The spline at x on the context's segment (as positioned by
    // findContext for this x); 0.0 for an empty spline.
    double evaluateContext(double x, const OsiCubicSplineContext& context) const;
    // findContext, then evaluateContext.
    double value(double x, OsiCubicSplineContext& context) const;

    // Writes the class block into a file opened for writing; false for an
    // empty spline (nothing is written) and when a write failed.
    bool write(OsiStructuredFile& file) const;
    // Reads the class block from a file opened for reading; the file moves
    // past the block in every case. The block must hold at least 3 points,
    // a known type and every value; otherwise the result is false and the
    // spline stays as it was. A spline of the same size keeps its array.
    bool read(OsiStructuredFile& file);

    int32_t size() const { return n; }
    OsiCubicSplineType type() const { return splineType; }
    const OsiCubicSplineNode* nodes() const { return nodeArray; }

private:
    void release();

    int32_t n;
    OsiCubicSplineNode* nodeArray;
    OsiCubicSplineType splineType;
};
