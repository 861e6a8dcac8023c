// Two-dimensional affine transforms that carry their inverse with them, so
// that a value can be mapped to a pixel and a pixel back to a value without
// inverting a matrix. The axes use realizeLineMapping, map and inverseMap to
// place values along an axis line.
#pragma once

#include "vguirect.h"

// In the comments below, T o M is the transform that applies M first and
// then T.
// The quarter turn of a vertical line: this twelve-decimal value, not pi / 2
// at full precision. Line mappings, axes and cursors all turn by it, so
// their pixels agree.
constexpr double kVGuiQuarterTurn = 1.570796326795;

class VGuiCoOrdinateTransform
{
public:
    // How the constructor reads its two numbers. The type holds any int: a
    // value other than these four builds the identity.
    enum GuiTransformInitAs : int
    {
        kInitAsTranslation = 0, // tx = x, ty = y
        kInitAsScale = 1,       // a = x, d = y
        kInitAsShear = 2,       // b = x, c = y
        kInitAsRotation = 3,    // by x radians (y is not read)
    };

    // A point (x, y) maps to (a x + c y + tx, b x + d y + ty).
    struct GuiCoOrdinateTransformMatrix
    {
        // The identity, flag set.
        constexpr GuiCoOrdinateTransformMatrix() : a(1.0), b(0.0), c(0.0), d(1.0), tx(0.0), ty(0.0), identity(true) {}
        // These six values, flag clear (whatever the values).
        constexpr GuiCoOrdinateTransformMatrix(double a, double b, double c, double d, double tx, double ty)
            : a(a), b(b), c(c), d(d), tx(tx), ty(ty), identity(false)
        {
        }

        // This matrix becomes this o m (m applied first). An identity matrix
        // becomes a copy of m, flag included; an identity m changes nothing;
        // otherwise the flag is cleared. m may be this matrix itself.
        void preMultiply(const GuiCoOrdinateTransformMatrix& m);
        // This matrix becomes m o this (m applied after), with the same two
        // shortcuts.
        void postMultiply(const GuiCoOrdinateTransformMatrix& m);
        // Maps p in place; an identity matrix leaves it as it is.
        void map(VGuiPoint& p) const;

        double a;
        double b;
        double c;
        double d;
        double tx;
        double ty;
        // The matrix is the identity (1, 0, 0, 1, 0, 0). While it is set the
        // six values hold the identity too; it only lets composition store
        // a result directly.
        bool identity;
    };

    // The identity, both flags set.
    VGuiCoOrdinateTransform() = default;
    // One translation, scale, shear or rotation, with its inverse. Both
    // identity flags are clear afterwards, whatever the kind. The inverse of
    // a shear is the exact inverse matrix (see shear).
    VGuiCoOrdinateTransform(double x, double y, GuiTransformInitAs kind);

    // Each operation below applies after those before it: forward becomes
    // (operation) o forward and inverse becomes inverse o (its inverse). A
    // call that would change nothing (a translation by 0, a scale by 1, a
    // rotation by 0, a shear by 0) leaves the transform as it is, identity
    // flags included. Each returns the transform.
    VGuiCoOrdinateTransform& translate(double dx, double dy);
    // A scale of 0 makes the inverse infinite.
    VGuiCoOrdinateTransform& scale(double sx, double sy);
    // x' = x cos(angle) - y sin(angle), y' = x sin(angle) + y cos(angle).
    VGuiCoOrdinateTransform& rotate(double angle);
    // x' = x + shy y, y' = shx x + y. The inverse kept is the exact inverse
    // matrix (1, -shx, -shy, 1) / (1 - shx shy); with either factor 0 that
    // is the shear (-shx, -shy). A shear with shx shy = 1 is singular and
    // makes the inverse infinite.
    VGuiCoOrdinateTransform& shear(double shx, double shy);
    // translate(-x, -y), scale(sx, sy), translate(x, y); nothing when both
    // factors are 1.
    VGuiCoOrdinateTransform& scaleAboutPoint(double x, double y, double sx, double sy);
    // translate(-x, -y), rotate(angle), translate(x, y); nothing when the
    // angle is 0.
    VGuiCoOrdinateTransform& rotateAboutPoint(double x, double y, double angle);
    // forward becomes forward o t.forward (t applied first), inverse becomes
    // t.inverse o inverse. t may be this transform.
    VGuiCoOrdinateTransform& preMultiply(const VGuiCoOrdinateTransform& t);
    // forward becomes t.forward o forward (t applied after), inverse becomes
    // inverse o t.inverse. t may be this transform.
    VGuiCoOrdinateTransform& postMultiply(const VGuiCoOrdinateTransform& t);

    // The transform that maps as this one's inverse does: the two matrices
    // exchanged, flags included.
    VGuiCoOrdinateTransform inverse() const;

    // The forward image of (v, 0), and of p.
    VGuiPoint map(double v) const;
    VGuiPoint map(const VGuiPoint& p) const;
    // The same through the inverse matrix.
    VGuiPoint inverseMap(double v) const;
    VGuiPoint inverseMap(const VGuiPoint& p) const;

    // The direction of the image of the unit vector at angle under the
    // linear part; 0 when the image is the zero vector.
    double mapAngle(double angle) const;
    double inverseMapAngle(double angle) const;
    // The length of the image of (m, 0) when horizontal is set, of (0, m)
    // otherwise, under the linear part.
    double mapMagnitude(double m, bool horizontal) const;
    double inverseMapMagnitude(double m, bool horizontal) const;

    // Copies a, b, c, d, tx, ty, in this order, of the forward matrix (when
    // forward is set) or of the inverse matrix into out[0..5]. A null out
    // receives nothing.
    void getMatrix(double* out, bool forward) const;

    // Rebuilds the transform so that the value first maps to (0, 0) and the
    // value last to the vector to - from, the values between in proportion
    // along the line: translate(-first, 0), scale(s, s), rotate(angle of
    // the line), from the identity with both flags set. The scale s is
    // signed, length / (last - first), so that last maps to to - from
    // whichever of the two values is larger. A vertical line (to.x ==
    // from.x) takes the angle +-1.570796326795. Equal values make the scale
    // infinite. The callers pass from = (0, 0) and add the line's start
    // point to every mapped point themselves; inverseMap of a pixel offset
    // has the value in its x.
    VGuiCoOrdinateTransform& realizeLineMapping(const VGuiPoint& from, const VGuiPoint& to, double first,
                                                double last);

    // The two matrices, for inspection.
    const GuiCoOrdinateTransformMatrix& forwardMatrix() const { return forward; }
    const GuiCoOrdinateTransformMatrix& inverseMatrix() const { return inverse_; }

private:
    VGuiCoOrdinateTransform(const GuiCoOrdinateTransformMatrix& forward,
                            const GuiCoOrdinateTransformMatrix& inverse)
        : forward(forward), inverse_(inverse)
    {
    }

    GuiCoOrdinateTransformMatrix forward;
    GuiCoOrdinateTransformMatrix inverse_;
};
