/*
 * Keeps each transform as two matrices, forward and inverse, that are updated together so mapping
 * back needs no inversion at call time. The chained operations build a small matrix and compose it
 * after the forward matrix and, with its own inverse, before the inverse matrix. Points go through
 * the full matrix, while angles and magnitudes use the linear part alone and ignore translation.
 * Line mappings are built from the same chained operations, starting again from the identity.
 */
#include "vguitransform.h"

#include <cmath>

using Matrix = VGuiCoOrdinateTransform::GuiCoOrdinateTransformMatrix;

// outer o inner: inner applied first. Computed into a new value, so either
// argument may be the matrix that receives the result.
static Matrix compose(const Matrix& outer, const Matrix& inner)
{
    // For example, a scale by 2 (outer) after a translation by (3, 0) (inner) gives tx = 2 * 3 =
    // 6, so x = 1 maps to 2 + 6 = 8, the same as (1 + 3) * 2. The result has its flag clear, even
    // when the product happens to equal the identity.
    return Matrix(outer.a * inner.a + outer.c * inner.b, outer.b * inner.a + outer.d * inner.b,
                  outer.a * inner.c + outer.c * inner.d, outer.b * inner.c + outer.d * inner.d,
                  outer.a * inner.tx + outer.c * inner.ty + outer.tx,
                  outer.b * inner.tx + outer.d * inner.ty + outer.ty);
}

void Matrix::preMultiply(const Matrix& m)
{
    if (identity)
        *this = m;
    else if (!m.identity)
        *this = compose(*this, m);
}

void Matrix::postMultiply(const Matrix& m)
{
    if (identity)
        *this = m;
    else if (!m.identity)
        *this = compose(m, *this);
}

void Matrix::map(VGuiPoint& p) const
{
    if (identity)
        return;
    // The old x is kept because the y line still needs it after p.x has been overwritten.
    const double x = p.x;
    p.x = a * x + c * p.y + tx;
    p.y = b * x + d * p.y + ty;
}

static Matrix translation(double dx, double dy)
{
    return Matrix(1.0, 0.0, 0.0, 1.0, dx, dy);
}

static Matrix scaling(double sx, double sy)
{
    return Matrix(sx, 0.0, 0.0, sy, 0.0, 0.0);
}

// The rotation by the angle whose cosine and sine are given.
static Matrix rotation(double cosine, double sine)
{
    return Matrix(cosine, sine, -sine, cosine, 0.0, 0.0);
}

static Matrix shearing(double shx, double shy)
{
    // shx lands in b, so it moves y in proportion to x: (1, 0) maps to (1, shx).
    return Matrix(1.0, shx, shy, 1.0, 0.0, 0.0);
}

// The exact inverse of shearing(shx, shy). With either factor 0 the
// determinant is exactly 1 and this is shearing(-shx, -shy).
static Matrix shearingInverse(double shx, double shy)
{
    // With shx = 2 and shy = 0.25 the determinant is 0.5 and the inverse is (2, -4, -0.5, 2): the
    // point (1, 0) shears to (1, 2) and comes back as (2 - 1, -4 + 4) = (1, 0).
    const double determinant = 1.0 - shx * shy;
    return Matrix(1.0 / determinant, -shx / determinant, -shy / determinant, 1.0 / determinant, 0.0, 0.0);
}

VGuiCoOrdinateTransform::VGuiCoOrdinateTransform(double x, double y, GuiTransformInitAs kind)
{
    switch (kind) {
    case kInitAsTranslation:
        forward = translation(x, y);
        inverse_ = translation(-x, -y);
        break;
    case kInitAsScale:
        forward = scaling(x, y);
        inverse_ = scaling(1.0 / x, 1.0 / y);
        break;
    case kInitAsShear:
        forward = shearing(x, y);
        inverse_ = shearingInverse(x, y);
        break;
    case kInitAsRotation: {
        const double cosine = std::cos(x), sine = std::sin(x);
        forward = rotation(cosine, sine);
        // Negating the angle changes only the sign of the sine, so one cosine and sine pair serves
        // both matrices.
        inverse_ = rotation(cosine, -sine);
        break;
    }
    default:
        break;
    }
    // The named kinds arrive here with clear flags already; this matters for an unknown kind,
    // whose matrices still hold the default identity with its flag set.
    forward.identity = false;
    inverse_.identity = false;
}

VGuiCoOrdinateTransform& VGuiCoOrdinateTransform::translate(double dx, double dy)
{
    if (dx == 0.0 && dy == 0.0)
        return *this;
    forward.postMultiply(translation(dx, dy));
    // The inverse is composed on the opposite side because undoing a chain runs backwards:
    // translating by 3 and then scaling by 2 gives 2(x + 3), which is undone by x / 2 - 3.
    inverse_.preMultiply(translation(-dx, -dy));
    return *this;
}

VGuiCoOrdinateTransform& VGuiCoOrdinateTransform::scale(double sx, double sy)
{
    if (sx == 1.0 && sy == 1.0)
        return *this;
    forward.postMultiply(scaling(sx, sy));
    inverse_.preMultiply(scaling(1.0 / sx, 1.0 / sy));
    return *this;
}

VGuiCoOrdinateTransform& VGuiCoOrdinateTransform::rotate(double angle)
{
    if (angle == 0.0)
        return *this;
    const double cosine = std::cos(angle), sine = std::sin(angle);
    forward.postMultiply(rotation(cosine, sine));
    inverse_.preMultiply(rotation(cosine, -sine));
    return *this;
}

VGuiCoOrdinateTransform& VGuiCoOrdinateTransform::shear(double shx, double shy)
{
    if (shx == 0.0 && shy == 0.0)
        return *this;
    forward.postMultiply(shearing(shx, shy));
    inverse_.preMultiply(shearingInverse(shx, shy));
    return *this;
}

VGuiCoOrdinateTransform& VGuiCoOrdinateTransform::scaleAboutPoint(double x, double y, double sx, double sy)
{
    if (sx == 1.0 && sy == 1.0)
        return *this;
    // The point (x, y) stays fixed: with x = 10 and sx = 3, 10 goes to 0, 0 and back to 10, while
    // 12 goes to 2, 6 and 16.
    return translate(-x, -y).scale(sx, sy).translate(x, y);
}

VGuiCoOrdinateTransform& VGuiCoOrdinateTransform::rotateAboutPoint(double x, double y, double angle)
{
    if (angle == 0.0)
        return *this;
    return translate(-x, -y).rotate(angle).translate(x, y);
}

VGuiCoOrdinateTransform& VGuiCoOrdinateTransform::preMultiply(const VGuiCoOrdinateTransform& t)
{
    // t may be this transform: each matrix is composed with its own
    // counterpart, which composition allows.
    forward.preMultiply(t.forward);
    inverse_.postMultiply(t.inverse_);
    return *this;
}

VGuiCoOrdinateTransform& VGuiCoOrdinateTransform::postMultiply(const VGuiCoOrdinateTransform& t)
{
    forward.postMultiply(t.forward);
    inverse_.preMultiply(t.inverse_);
    return *this;
}

VGuiCoOrdinateTransform VGuiCoOrdinateTransform::inverse() const
{
    // Nothing is recomputed, so inverting twice gives back exactly the same matrices.
    return VGuiCoOrdinateTransform(inverse_, forward);
}

static VGuiPoint mappedBy(const Matrix& m, VGuiPoint p)
{
    m.map(p);
    return p;
}

VGuiPoint VGuiCoOrdinateTransform::map(double v) const
{
    return mappedBy(forward, VGuiPoint(v, 0.0));
}

VGuiPoint VGuiCoOrdinateTransform::map(const VGuiPoint& p) const
{
    return mappedBy(forward, p);
}

VGuiPoint VGuiCoOrdinateTransform::inverseMap(double v) const
{
    return mappedBy(inverse_, VGuiPoint(v, 0.0));
}

VGuiPoint VGuiCoOrdinateTransform::inverseMap(const VGuiPoint& p) const
{
    return mappedBy(inverse_, p);
}

// The direction of the image of (cos angle, sin angle) under m's linear part.
static double imageAngle(const Matrix& m, double angle)
{
    const double cosine = std::cos(angle), sine = std::sin(angle);
    const double x = m.a * cosine + m.c * sine;
    const double y = m.b * cosine + m.d * sine;
    // Without this test the signs of the two zeros would decide the result of atan2, which can be
    // pi.
    if (x == 0.0 && y == 0.0)
        return 0.0;
    return std::atan2(y, x);
}

// The length of the image of (magnitude, 0) or (0, magnitude) under m's
// linear part.
static double imageMagnitude(const Matrix& m, double magnitude, bool horizontal)
{
    const double dx = horizontal ? m.a * magnitude : m.c * magnitude;
    const double dy = horizontal ? m.b * magnitude : m.d * magnitude;
    // An image along one axis skips the squares, which could overflow or lose precision; the
    // length is never negative, even for a negative magnitude.
    if (dx == 0.0)
        return std::fabs(dy);
    if (dy == 0.0)
        return std::fabs(dx);
    return std::sqrt(dx * dx + dy * dy);
}

double VGuiCoOrdinateTransform::mapAngle(double angle) const
{
    return imageAngle(forward, angle);
}

double VGuiCoOrdinateTransform::inverseMapAngle(double angle) const
{
    return imageAngle(inverse_, angle);
}

double VGuiCoOrdinateTransform::mapMagnitude(double m, bool horizontal) const
{
    return imageMagnitude(forward, m, horizontal);
}

double VGuiCoOrdinateTransform::inverseMapMagnitude(double m, bool horizontal) const
{
    return imageMagnitude(inverse_, m, horizontal);
}

void VGuiCoOrdinateTransform::getMatrix(double* out, bool fromForward) const
{
    if (!out)
        return;
    const Matrix& m = fromForward ? forward : inverse_;
    out[0] = m.a;
    out[1] = m.b;
    out[2] = m.c;
    out[3] = m.d;
    out[4] = m.tx;
    out[5] = m.ty;
}

VGuiCoOrdinateTransform& VGuiCoOrdinateTransform::realizeLineMapping(const VGuiPoint& from, const VGuiPoint& to,
                                                                     double first, double last)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    double angle;
    if (dx == 0.0)
        angle = dy >= 0.0 ? kVGuiQuarterTurn : -kVGuiQuarterTurn;
    else
        angle = std::atan2(dy, dx);
    // For a line from (0, 0) to (0, -200) and values 0 to 100, s is 2 and the angle the negative
    // quarter turn, so 25 maps to about (0, -50). With the values swapped, s is -2 and 25 becomes
    // (25 - 100) * -2 = 150 along the line.
    const double s = std::sqrt(dx * dx + dy * dy) / (last - first);
    // The operations compose onto what is already held, so both matrices must drop the previous
    // mapping first.
    forward = Matrix();
    inverse_ = Matrix();
    // The shift comes first, while the coordinates are still in value units; after the scale it
    // would have to be multiplied by s.
    return translate(-first, 0.0).scale(s, s).rotate(angle);
}
