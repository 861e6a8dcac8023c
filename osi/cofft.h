// Complex numbers and an in-place radix-2 fast Fourier transform.
//
// OsiFourier owns a zero-filled buffer of 2^order complex points (order 0 to
// 19, so at most 524288 points) and transforms it in place. The forward
// transform is the unscaled discrete Fourier transform with the negative
// exponent; the inverse uses the positive exponent and divides by the size, so
// a forward transform followed by an inverse one gives the input back within
// rounding. Only one sine and one cosine are evaluated per transform: every
// other twiddle factor comes from recurrences, so rounding error grows slowly
// with the order.
#pragma once

#include <cstdint>

// A complex number: real part, then imaginary part. Passed by value.
struct OsiComplex
{
    double re;
    double im;
};

class OsiFourier
{
public:
    static constexpr int32_t MaxOrder = 19;
    static constexpr int32_t MaxSize = 1 << MaxOrder;

    // Empty: no points.
    OsiFourier();
    // A zeroed buffer of 2^order points for an order from 1 to 19; any other
    // order leaves the object empty (order 0 is reached through order(0)).
    explicit OsiFourier(int order);
    // The same order with a copy of the points; empty when the source is.
    OsiFourier(const OsiFourier& other);
    OsiFourier& operator=(const OsiFourier& other);
    ~OsiFourier();

    // Reallocates a zeroed buffer of 2^k points for k from 0 to 19 when k
    // differs from the current order or there is no buffer yet. The same
    // order keeps the points; any other k changes nothing.
    void order(int k);
    // The smallest order whose size holds n points (order 0 for n = 1),
    // applied as order() does. n below 1 or above 524288 changes nothing.
    void size(int n);

    int32_t order() const { return dataOrder; }
    int32_t size() const { return dataSize; }

    // Every point becomes 0 + 0i.
    OsiFourier& null();
    // Every imaginary part changes sign.
    OsiFourier& conjugate();

    // Transforms the points in place; nothing happens without a buffer.
    void fourierTransform(bool forward);

    // The points, accessed directly: dataSize of them, null when empty.
    OsiComplex* data;
    int32_t dataSize;
    int32_t dataOrder;

private:
    // Twiddle factors of the stages that run block by block, for the forward
    // and the inverse direction; built by the first transform in each
    // direction, so that later transforms allocate nothing and compute no
    // table.
    OsiComplex* twiddles;
    int32_t tableSize;
    uint32_t tablesBuilt;

    bool allocate(int k);
    void release();
    const OsiComplex* table(bool forward, int32_t half, const double* c, const double* s);
};

// The elementary functions of a complex argument are declared for
// completeness of the interface; they compute nothing and return 0 + 0i.
OsiComplex acos(OsiComplex z);
OsiComplex acosh(OsiComplex z);
OsiComplex asin(OsiComplex z);
OsiComplex asinh(OsiComplex z);
OsiComplex atan(OsiComplex z);
OsiComplex atanh(OsiComplex z);
OsiComplex cos(OsiComplex z);
OsiComplex cosh(OsiComplex z);
OsiComplex log(OsiComplex z);
OsiComplex log10(OsiComplex z);
OsiComplex sin(OsiComplex z);
OsiComplex sinh(OsiComplex z);
OsiComplex sqrt(OsiComplex z);
OsiComplex tan(OsiComplex z);
OsiComplex tanh(OsiComplex z);
OsiComplex pow(OsiComplex base, OsiComplex exponent);
OsiComplex pow(OsiComplex base, double exponent);
OsiComplex pow(double base, OsiComplex exponent);
OsiComplex pow(OsiComplex base, int exponent);
