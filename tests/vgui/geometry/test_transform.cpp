// Affine transforms carrying their inverse: composition order, the identity
// shortcuts, the inverse kept for each operation, and the line mapping the
// axes place values with.
#include <array>
#include <limits>
#include <random>

#include "geometry_support.h"
#include "vguitransform.h"

namespace {

using Transform = VGuiCoOrdinateTransform;
using Matrix = VGuiCoOrdinateTransform::GuiCoOrdinateTransformMatrix;
using Six = std::array<double, 6>;

const double kPi = 3.14159265358979323846;
// Vertical line mappings are compared with the cosine and sine of exactly this value. It is about
// 1e-13 larger than kPi / 2, and replacing it with kPi / 2 would break the check on m[0] below.
const double kQuarterTurn = 1.570796326795;

Six matrixOf(const Transform& t, bool forward)
{
    Six out;
    // A filler value that no test expects makes an entry that getMatrix fails to write show up as
    // a mismatch. The order is a, b, c, d, tx, ty, with x' = a x + c y + tx and y' = b x + d y +
    // ty.
    out.fill(-12345.0);
    t.getMatrix(out.data(), forward);
    return out;
}

bool identityFlags(const Transform& t)
{
    // The flag is kept for each matrix separately, so both must be set before the transform counts
    // as an identity.
    return t.forwardMatrix().identity && t.inverseMatrix().identity;
}

TEST(VGuiCoOrdinateTransformTest, ExamplesOfMappingAndOrder)
{
    Transform t;
    t.translate(3, 4);
    EXPECT_EQ(t.map(VGuiPoint(1, 1)), VGuiPoint(4, 5));
    EXPECT_EQ(t.inverseMap(VGuiPoint(4, 5)), VGuiPoint(1, 1));
    EXPECT_EQ(matrixOf(t, true), (Six{1, 0, 0, 1, 3, 4}));
    EXPECT_EQ(matrixOf(t, false), (Six{1, 0, 0, 1, -3, -4}));

    // Each operation applies after the ones before it.
    Transform scaleThenMove;
    // (1, 1) is scaled to (2, 3) and then moved to (3, 4). In the other order below it is moved to
    // (2, 2) and then scaled to (4, 6), so swapping the order inside the class cannot go
    // unnoticed.
    scaleThenMove.scale(2, 3).translate(1, 1);
    EXPECT_EQ(scaleThenMove.map(VGuiPoint(1, 1)), VGuiPoint(3, 4));
    EXPECT_EQ(scaleThenMove.inverseMap(VGuiPoint(3, 4)), VGuiPoint(1, 1));
    Transform moveThenScale;
    moveThenScale.translate(1, 1).scale(2, 3);
    EXPECT_EQ(moveThenScale.map(VGuiPoint(1, 1)), VGuiPoint(4, 6));
    EXPECT_EQ(moveThenScale.inverseMap(VGuiPoint(4, 6)), VGuiPoint(1, 1));

    Transform turn;
    turn.rotateAboutPoint(10, 10, kPi);
    // Rotations go through sine and cosine, and the sine of kPi is not exactly 0, so these checks
    // need a tolerance. The translations and scales by whole numbers are compared exactly.
    EXPECT_TRUE(pointNear(turn.map(VGuiPoint(11, 10)), VGuiPoint(9, 10), 1e-12));
    EXPECT_TRUE(pointNear(turn.inverseMap(VGuiPoint(9, 10)), VGuiPoint(11, 10), 1e-12));
    // x' = x cos - y sin, y' = x sin + y cos: a quarter turn takes x to y.
    Transform quarter;
    quarter.rotate(kPi / 2);
    EXPECT_TRUE(pointNear(quarter.map(VGuiPoint(1, 0)), VGuiPoint(0, 1), 1e-15));
    EXPECT_TRUE(pointNear(quarter.map(VGuiPoint(0, 1)), VGuiPoint(-1, 0), 1e-15));

    Transform about;
    about.scaleAboutPoint(5, 5, 2, 3);
    EXPECT_EQ(about.map(VGuiPoint(5, 5)), VGuiPoint(5, 5));
    // (6, 6) is (1, 1) away from the fixed point. The factors make that (2, 3), which lands on (7,
    // 8).
    EXPECT_EQ(about.map(VGuiPoint(6, 6)), VGuiPoint(7, 8));
    EXPECT_EQ(about.inverseMap(VGuiPoint(7, 8)), VGuiPoint(6, 6));

    // Values map as the point (v, 0).
    EXPECT_EQ(scaleThenMove.map(2.0), VGuiPoint(5, 1));
    // The inverse gets the point (5, 0), so y is undone as well: (5 - 1) / 2 = 2 and (0 - 1) / 3 =
    // -1/3. Going back from a value gives a y of 0 only if the point lay on the image of the x
    // axis.
    EXPECT_EQ(scaleThenMove.inverseMap(5.0), VGuiPoint(2, -1.0 / 3.0));
}

// The flag marks a transform that nothing has touched, not one whose values happen to be those of
// the identity. An unknown kind therefore yields identity values with both flags clear, unlike the
// default constructor.
TEST(VGuiCoOrdinateTransformTest, ConstructorsBuildOneOperationWithFlagsClear)
{
    // The expected rotation uses the same cos and sin calls on the same angle, which lets the
    // matrices be compared exactly. The second argument of 99 in that case must have no effect.
    const double c = std::cos(0.5), s = std::sin(0.5);
    const struct
    {
        const char* what;
        Transform t;
        Six forward, inverse;
    } cases[] = {
        {"translation", Transform(3, 4, Transform::kInitAsTranslation), {1, 0, 0, 1, 3, 4}, {1, 0, 0, 1, -3, -4}},
        {"scale", Transform(2, 4, Transform::kInitAsScale), {2, 0, 0, 4, 0, 0}, {0.5, 0, 0, 0.25, 0, 0}},
        // One factor 0: the inverse is the shear by the negated factors.
        {"shear", Transform(0.5, 0, Transform::kInitAsShear), {1, 0.5, 0, 1, 0, 0}, {1, -0.5, -0.0, 1, 0, 0}},
        {"rotation", Transform(0.5, 99, Transform::kInitAsRotation), {c, s, -s, c, 0, 0}, {c, -s, s, c, 0, 0}},
        {"another kind", Transform(3, 4, static_cast<Transform::GuiTransformInitAs>(4)), {1, 0, 0, 1, 0, 0},
         {1, 0, 0, 1, 0, 0}},
        {"a negative kind", Transform(3, 4, static_cast<Transform::GuiTransformInitAs>(-1)), {1, 0, 0, 1, 0, 0},
         {1, 0, 0, 1, 0, 0}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // The arrays compare with ==, under which -0.0 equals 0, so the sign of a zero in the
        // shear's inverse does not decide the result.
        EXPECT_EQ(matrixOf(k.t, true), k.forward);
        EXPECT_EQ(matrixOf(k.t, false), k.inverse);
        EXPECT_FALSE(k.t.forwardMatrix().identity);
        EXPECT_FALSE(k.t.inverseMatrix().identity);
    }

    // The shear constructor keeps the same inverse as the operation.
    Transform sheared;
    // With both factors nonzero the inverse needs a division, so a constructor that merely negated
    // the factors would differ from the operation here, though it would pass the one-factor case
    // above.
    sheared.shear(0.5, 0.25);
    const Transform built(0.5, 0.25, Transform::kInitAsShear);
    EXPECT_EQ(matrixOf(built, true), matrixOf(sheared, true));
    EXPECT_EQ(matrixOf(built, false), matrixOf(sheared, false));

    const Transform identity;
    EXPECT_TRUE(identityFlags(identity));
    EXPECT_EQ(matrixOf(identity, true), (Six{1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(matrixOf(identity, false), (Six{1, 0, 0, 1, 0, 0}));
}

TEST(VGuiCoOrdinateTransformTest, CallsThatChangeNothingKeepTheIdentityFlags)
{
    Transform t;
    // Each call returns the transform, so the whole chain acts on t. A single call that composed
    // its neutral matrix instead of returning early would clear the flags.
    t.translate(0, 0).scale(1, 1).rotate(0).shear(0, 0).scaleAboutPoint(3, 4, 1, 1).rotateAboutPoint(3, 4, 0);
    EXPECT_TRUE(identityFlags(t));
    EXPECT_EQ(matrixOf(t, true), (Six{1, 0, 0, 1, 0, 0}));
    // Composing with an identity changes nothing either.
    t.preMultiply(Transform()).postMultiply(Transform());
    EXPECT_TRUE(identityFlags(t));
    // A line mapping that needs none of its steps stays the identity.
    t.realizeLineMapping(VGuiPoint(0, 0), VGuiPoint(10, 0), 0, 10);
    EXPECT_TRUE(identityFlags(t));

    // The first real operation clears them.
    t.translate(0, 1);
    // The inverse has to lose its flag together with the forward matrix. If it kept it, inverseMap
    // would return its argument unchanged.
    EXPECT_FALSE(t.forwardMatrix().identity);
    EXPECT_FALSE(t.inverseMatrix().identity);

    // On any transform the calls leave the values exactly as they were.
    Transform u(0.3, 0, Transform::kInitAsRotation);
    u.translate(2, 3).scale(2, -1);
    // The values are saved and later compared exactly. Moving by (-3, -4) and back in the calls
    // about a point could change the last bits, so those calls must skip the arithmetic
    // altogether.
    const Six forward = matrixOf(u, true), inverse = matrixOf(u, false);
    u.translate(0, 0).scale(1, 1).rotate(0).shear(0, 0).scaleAboutPoint(3, 4, 1, 1).rotateAboutPoint(3, 4, 0);
    u.preMultiply(Transform()).postMultiply(Transform());
    EXPECT_EQ(matrixOf(u, true), forward);
    EXPECT_EQ(matrixOf(u, false), inverse);
}

TEST(VGuiCoOrdinateTransformTest, MatrixCompositionAndItsShortcuts)
{
    const Matrix move(1, 0, 0, 1, 1, 0);
    const Matrix twice(2, 0, 0, 2, 0, 0);
    // Matrix::map changes the point it is given, so the lambda takes its own copy and returns the
    // result.
    auto mapped = [](const Matrix& m, VGuiPoint p) {
        m.map(p);
        return p;
    };

    // this o m: m first.
    Matrix m = move;
    // (1, 1) is doubled to (2, 2) and then moved to (3, 2). With postMultiply below it is moved to
    // (2, 1) first and then doubled to (4, 2).
    m.preMultiply(twice);
    EXPECT_EQ(mapped(m, VGuiPoint(1, 1)), VGuiPoint(3, 2));
    EXPECT_FALSE(m.identity);
    // m o this: m after.
    m = move;
    m.postMultiply(twice);
    EXPECT_EQ(mapped(m, VGuiPoint(1, 1)), VGuiPoint(4, 2));
    // With itself.
    m = move;
    // The argument is the very matrix being written. If entries were stored before all the
    // products were formed, later ones would read values already changed. The shift doubles to 2
    // here and to 4 in the next call.
    m.preMultiply(m);
    EXPECT_EQ(mapped(m, VGuiPoint(0, 0)), VGuiPoint(2, 0));
    m.postMultiply(m);
    EXPECT_EQ(mapped(m, VGuiPoint(0, 0)), VGuiPoint(4, 0));

    // An identity becomes a copy, flag included.
    Matrix identity;
    EXPECT_TRUE(identity.identity);
    // The flag has to come along with the copied values. If it stayed set, map would skip the new
    // translation and (0, 0) would not move.
    identity.preMultiply(move);
    EXPECT_FALSE(identity.identity);
    EXPECT_EQ(mapped(identity, VGuiPoint(0, 0)), VGuiPoint(1, 0));
    Matrix stillIdentity;
    stillIdentity.postMultiply(Matrix());
    EXPECT_TRUE(stillIdentity.identity);
    // Identity values without the flag are composed like any matrix.
    Matrix plain(1, 0, 0, 1, 0, 0);
    // The argument's set flag must not spread to a matrix that never had it, so the flag stays
    // clear although the values are still those of the identity.
    plain.preMultiply(Matrix());
    EXPECT_FALSE(plain.identity);
    plain.postMultiply(Matrix(1, 0, 0, 1, 0, 0));
    EXPECT_FALSE(plain.identity);

    // While the flag is set, mapping leaves the point as it is, even one
    // that arithmetic would turn into not-a-number.
    const double inf = std::numeric_limits<double>::infinity();
    // Ordinary arithmetic would multiply infinity by a 0 entry and make y not-a-number. This
    // passes only when map returns early on the flag.
    EXPECT_EQ(mapped(Matrix(), VGuiPoint(inf, 0)), VGuiPoint(inf, 0));
}

TEST(VGuiCoOrdinateTransformTest, ComposingTransformsKeepsTheInverse)
{
    Transform move(1, 0, Transform::kInitAsTranslation);
    const Transform twice(2, 2, Transform::kInitAsScale);

    Transform first = move;
    // The inverse of a product is the product of the inverses in the opposite order, so while the
    // forward matrix takes twice on one side, the inverse has to take it on the other. The
    // inverseMap check below fails if both use the same side.
    first.preMultiply(twice); // twice applied first
    EXPECT_EQ(first.map(VGuiPoint(1, 1)), VGuiPoint(3, 2));
    EXPECT_EQ(first.inverseMap(VGuiPoint(3, 2)), VGuiPoint(1, 1));

    Transform after = move;
    after.postMultiply(twice); // twice applied after
    EXPECT_EQ(after.map(VGuiPoint(1, 1)), VGuiPoint(4, 2));
    EXPECT_EQ(after.inverseMap(VGuiPoint(4, 2)), VGuiPoint(1, 1));

    Transform self = move;
    // Composing with itself is a hazard for the pair as well: both matrices of the argument change
    // during the call. Forward and inverse must each end up at two steps of 1.
    self.preMultiply(self);
    EXPECT_EQ(self.map(VGuiPoint(0, 0)), VGuiPoint(2, 0));
    EXPECT_EQ(self.inverseMap(VGuiPoint(2, 0)), VGuiPoint(0, 0));
    Transform selfAfter = twice;
    selfAfter.postMultiply(selfAfter);
    EXPECT_EQ(selfAfter.map(VGuiPoint(1, 1)), VGuiPoint(4, 4));
    EXPECT_EQ(selfAfter.inverseMap(VGuiPoint(4, 4)), VGuiPoint(1, 1));

    // An identity takes the other transform whole.
    Transform identity;
    identity.postMultiply(move);
    EXPECT_EQ(matrixOf(identity, true), matrixOf(move, true));
    // Both matrices are copied, not just the forward one, so an identity that takes over another
    // transform can be inverted at once.
    EXPECT_EQ(matrixOf(identity, false), matrixOf(move, false));
    EXPECT_FALSE(identity.forwardMatrix().identity);
}

TEST(VGuiCoOrdinateTransformTest, InverseSwapsTheTwoMatrices)
{
    Transform t;
    t.translate(3, -2).rotate(0.7).scale(2, 0.5);
    // No matrix is solved here. The two stored matrices change places, so the values and the
    // mappings below can be compared exactly even with a rotation in the mix.
    const Transform inverse = t.inverse();
    EXPECT_EQ(matrixOf(inverse, true), matrixOf(t, false));
    EXPECT_EQ(matrixOf(inverse, false), matrixOf(t, true));
    const VGuiPoint p(1.5, -4);
    EXPECT_EQ(inverse.map(p), t.inverseMap(p));
    EXPECT_EQ(inverse.inverseMap(p), t.map(p));
    EXPECT_EQ(inverse.map(2.5), t.inverseMap(2.5));
    EXPECT_FALSE(inverse.forwardMatrix().identity);

    // The flags must survive the swap, so that the inverse of an identity still uses the
    // shortcuts.
    EXPECT_TRUE(identityFlags(Transform().inverse()));
}

TEST(VGuiCoOrdinateTransformTest, ShearKeepsTheExactInverse)
{
    // x' = x + shy y, y' = shx x + y.
    Transform down;
    down.shear(2, 0);
    EXPECT_EQ(down.map(VGuiPoint(1, 1)), VGuiPoint(1, 3));
    // With one factor 0, the divisor 1 - shx shy is 1 and the negated shear is exact. (1, 1) goes
    // to (1, 3), because y gains twice x.
    EXPECT_EQ(matrixOf(down, false), (Six{1, -2, -0.0, 1, 0, 0}));
    Transform across;
    across.shear(0, 3);
    EXPECT_EQ(across.map(VGuiPoint(1, 1)), VGuiPoint(4, 1));
    EXPECT_EQ(across.inverseMap(VGuiPoint(4, 1)), VGuiPoint(1, 1));

    // Both factors: the inverse divides by 1 - shx shy (here 0.875), where
    // the shear by (-shx, -shy) would be off.
    Transform both;
    both.translate(1, 2).shear(0.5, 0.25);
    const VGuiPoint p(3, -7);
    // Both directions are tried, forward then back and back then forward. The earlier translation
    // also makes the check depend on the inverse being composed in the right order.
    EXPECT_TRUE(pointNear(both.inverseMap(both.map(p)), p, 1e-14));
    EXPECT_TRUE(pointNear(both.map(both.inverseMap(p)), p, 1e-14));
    const Six inverse = matrixOf(Transform(0.5, 0.25, Transform::kInitAsShear), false);
    // The forward matrix has rows (1, 0.25) and (0.5, 1). Its inverse swaps the diagonal, negates
    // the other two entries and divides all four by 1 - 0.5 * 0.25 = 0.875.
    EXPECT_DOUBLE_EQ(inverse[0], 1 / 0.875);
    EXPECT_DOUBLE_EQ(inverse[1], -0.5 / 0.875);
    EXPECT_DOUBLE_EQ(inverse[2], -0.25 / 0.875);
    EXPECT_DOUBLE_EQ(inverse[3], 1 / 0.875);
}

TEST(VGuiCoOrdinateTransformTest, AnglesAndMagnitudes)
{
    Transform stretch;
    stretch.scale(2, 3);
    // The flag picks the axis along which the length is laid: true measures along x and gives 5 *
    // 2 = 10, false along y and gives 5 * 3 = 15. The sign of the length is dropped, as the case
    // of -5 shows.
    EXPECT_EQ(stretch.mapMagnitude(5, true), 10);
    EXPECT_EQ(stretch.mapMagnitude(5, false), 15);
    EXPECT_EQ(stretch.mapMagnitude(-5, true), 10);
    EXPECT_EQ(stretch.inverseMapMagnitude(10, true), 5);
    EXPECT_DOUBLE_EQ(stretch.inverseMapMagnitude(15, false), 5);
    // The translation has no part in lengths and directions.
    stretch.translate(100, -100);
    EXPECT_EQ(stretch.mapMagnitude(5, false), 15);
    // The angle is turned into a direction, mapped, and read back with atan2. Unequal factors bend
    // it: 45 degrees comes out steeper, because y grows by 3 and x only by 2.
    EXPECT_DOUBLE_EQ(stretch.mapAngle(kPi / 4), std::atan2(3 * std::sin(kPi / 4), 2 * std::cos(kPi / 4)));

    Transform turn;
    turn.rotate(0.5);
    EXPECT_DOUBLE_EQ(turn.mapAngle(0), 0.5);
    EXPECT_NEAR(turn.inverseMapAngle(0.5), 0.0, 1e-15);
    EXPECT_NEAR(turn.inverseMapAngle(0), -0.5, 1e-15);
    // Rotated vectors keep their length (through the square root).
    EXPECT_NEAR(turn.mapMagnitude(5, true), 5, 1e-14);
    EXPECT_NEAR(turn.inverseMapMagnitude(5, false), 5, 1e-14);

    Transform mirror;
    mirror.scale(1, -1);
    // Flipping y reverses the sense of every angle, so 0.3 becomes its negative.
    EXPECT_DOUBLE_EQ(mirror.mapAngle(0.3), -0.3);

    // A transform that takes every vector to zero: angle 0, length 0.
    Transform flat;
    flat.scale(0, 0);
    // atan2 of two zeros is 0, so a vanished direction gives a plain 0 and not not-a-number. Only
    // the forward calls are checked, since a scale by 0 has no inverse.
    EXPECT_EQ(flat.mapAngle(1.0), 0.0);
    EXPECT_EQ(flat.mapMagnitude(5, true), 0.0);

    EXPECT_DOUBLE_EQ(Transform().mapAngle(0.25), 0.25);
    EXPECT_EQ(Transform().mapMagnitude(5, false), 5);
}

TEST(VGuiCoOrdinateTransformTest, GetMatrixIntoNullWritesNothing)
{
    Transform t(1, 2, Transform::kInitAsTranslation);
    // A null pointer is accepted for either matrix and the call does nothing. The check that
    // follows makes sure that the transform itself is unchanged.
    t.getMatrix(nullptr, true);
    t.getMatrix(nullptr, false);
    EXPECT_EQ(matrixOf(t, true), (Six{1, 0, 0, 1, 1, 2}));
}

TEST(VGuiCoOrdinateTransformTest, LineMappingPlacesValuesAlongTheLine)
{
    Transform horizontal;
    horizontal.realizeLineMapping(VGuiPoint(0, 0), VGuiPoint(100, 0), 0, 10);
    // The mapping moves first to 0, scales by the line's length over last - first, here 100 / 10,
    // and then turns onto the line. The value 5 therefore lands at (50, 0).
    EXPECT_EQ(horizontal.map(5.0), VGuiPoint(50, 0));
    EXPECT_DOUBLE_EQ(horizontal.inverseMap(VGuiPoint(50, 0)).x, 5);

    // A vertical line turns by the twelve-decimal quarter turn, which leaves
    // a trace of about 1e-13 per pixel in x.
    Transform vertical;
    vertical.realizeLineMapping(VGuiPoint(0, 0), VGuiPoint(0, 100), 20, 30);
    EXPECT_TRUE(pointNear(vertical.map(25.0), VGuiPoint(0, 50), 1e-9));
    EXPECT_TRUE(pointNear(vertical.map(20.0), VGuiPoint(0, 0), 1e-12));
    EXPECT_TRUE(pointNear(vertical.map(30.0), VGuiPoint(0, 100), 1e-9));
    EXPECT_NEAR(vertical.inverseMap(VGuiPoint(0, 50)).x, 25, 1e-9);
    const Six m = matrixOf(vertical, true);
    // The scale is 100 / (30 - 20) = 10. The cosine of the rounded quarter turn is about -1e-13,
    // so m[0] is tiny but not 0, and it differs from what kPi / 2 would give.
    EXPECT_DOUBLE_EQ(m[0], 10 * std::cos(kQuarterTurn));
    EXPECT_DOUBLE_EQ(m[1], 10 * std::sin(kQuarterTurn));
    EXPECT_NE(m[0], 10 * std::cos(kPi / 2));
    // The trace in x is part of what callers get: about 50 times 1e-13 for the value 25. Code that
    // compares such a coordinate with 0 exactly will not find it equal.
    EXPECT_NE(vertical.map(25.0).x, 0.0);

    Transform up;
    up.realizeLineMapping(VGuiPoint(0, 0), VGuiPoint(0, -100), 0, 50);
    EXPECT_TRUE(pointNear(up.map(50.0), VGuiPoint(0, -100), 1e-9));
    // The scale is 100 / 50 = 2 and the turn goes the other way, so only the sine changes sign.
    EXPECT_DOUBLE_EQ(matrixOf(up, true)[1], -2 * std::sin(kQuarterTurn));

    Transform diagonal;
    diagonal.realizeLineMapping(VGuiPoint(0, 0), VGuiPoint(30, 40), -1, 1);
    EXPECT_TRUE(pointNear(diagonal.map(1.0), VGuiPoint(30, 40), 1e-12));
    // The line from (0, 0) to (30, 40) is 50 long and the range from -1 to 1 spans 2, so one unit
    // is 25 pixels. The value 0 lies one unit along, at (15, 20).
    EXPECT_TRUE(pointNear(diagonal.map(0.0), VGuiPoint(15, 20), 1e-12));
    EXPECT_TRUE(pointNear(diagonal.inverseMap(VGuiPoint(15, 20)), VGuiPoint(0, 0), 1e-12));

    // Only the difference of the two points matters.
    Transform elsewhere;
    elsewhere.realizeLineMapping(VGuiPoint(10, 10), VGuiPoint(110, 10), 0, 10);
    // The result is (100, 0), not (110, 10): the position of from is left out, and whoever places
    // the value must add it.
    EXPECT_EQ(elsewhere.map(10.0), VGuiPoint(100, 0));

    // Realizing starts again from the identity, whatever came before.
    Transform reused;
    reused.rotate(1).translate(5, 5).shear(0.1, 0.2);
    reused.realizeLineMapping(VGuiPoint(0, 0), VGuiPoint(30, 40), -1, 1);
    // The values must match exactly those of a fresh transform. Any remainder of the earlier
    // rotation, shift or shear, in either matrix, would show.
    EXPECT_EQ(matrixOf(reused, true), matrixOf(diagonal, true));
    EXPECT_EQ(matrixOf(reused, false), matrixOf(diagonal, false));

    // Equal values make the scale infinite.
    Transform equal;
    equal.realizeLineMapping(VGuiPoint(0, 0), VGuiPoint(100, 0), 3, 3);
    // The line's length is divided by last - first, which is 0 here, with no guard. Callers with
    // an empty range have to deal with the infinite entry themselves.
    EXPECT_FALSE(std::isfinite(matrixOf(equal, true)[0]));
}

TEST(VGuiCoOrdinateTransformTest, LineMappingOfAReversedRangeRunsTheOtherWay)
{
    // first maps to (0, 0) and last to to - from, whichever is larger.
    Transform reversed;
    reversed.realizeLineMapping(VGuiPoint(0, 0), VGuiPoint(100, 0), 10, 0);
    EXPECT_EQ(reversed.map(10.0), VGuiPoint(0, 0));
    EXPECT_EQ(reversed.map(0.0), VGuiPoint(100, 0));
    // The distance from first is 10 - 2.5 = 7.5, and ten pixels per unit put it at 75. The sign of
    // the range must survive into the scale; using its absolute value would send this to -75.
    EXPECT_EQ(reversed.map(2.5), VGuiPoint(75, 0));
    EXPECT_DOUBLE_EQ(reversed.inverseMap(VGuiPoint(75, 0)).x, 2.5);

    Transform verticalReversed;
    verticalReversed.realizeLineMapping(VGuiPoint(0, 0), VGuiPoint(0, 100), 30, 20);
    EXPECT_TRUE(pointNear(verticalReversed.map(30.0), VGuiPoint(0, 0), 1e-12));
    EXPECT_TRUE(pointNear(verticalReversed.map(20.0), VGuiPoint(0, 100), 1e-9));
    // Going 25 of 100 pixels along a range of ten units, downwards from 30, gives 30 - 2.5 = 27.5.
    EXPECT_NEAR(verticalReversed.inverseMap(VGuiPoint(0, 25)).x, 27.5, 1e-9);
}

TEST(VGuiCoOrdinateTransformTest, RandomLineMappingsHitBothEndsAndInvert)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(-500.0, 500.0);
    std::uniform_real_distribution<double> value(-1000.0, 1000.0);
    for (int i = 0; i < 5000; ++i) {
        VGuiPoint from(coordinate(random), coordinate(random));
        VGuiPoint to(coordinate(random), coordinate(random));
        if (i % 5 == 0)
            to.x = from.x; // vertical
        if (i % 5 == 1)
            to.y = from.y; // horizontal
        const double first = value(random), last = value(random);
        // Very short ranges and lines are skipped because they make the scale or its inverse huge,
        // and rounding would then exceed the tolerances below.
        if (std::fabs(last - first) < 1.0 || std::hypot(to.x - from.x, to.y - from.y) < 1e-3)
            continue;
        Transform t;
        t.realizeLineMapping(from, to, first, last);
        // The tolerance grows with the line's extent, since the error of a mapped point is
        // relative to its size. The added 1 keeps it above 0 for short lines.
        const double scale = 1e-9 * (1 + std::fabs(to.x - from.x) + std::fabs(to.y - from.y));
        ASSERT_TRUE(pointNear(t.map(first), VGuiPoint(0, 0), scale)) << i;
        ASSERT_TRUE(pointNear(t.map(last), to - from, scale)) << i;
        const double v = value(random);
        const VGuiPoint back = t.inverseMap(t.map(v));
        ASSERT_NEAR(back.x, v, 1e-9 * (1 + std::fabs(v))) << i;
        // A value is mapped as (v, 0), so coming back must restore that 0 in y as well as the
        // value in x.
        ASSERT_NEAR(back.y, 0.0, 1e-9 * (1 + std::fabs(v))) << i;
    }
}

// A plain 3 x 3 product kept beside the transform: row-major (a c tx; b d
// ty; 0 0 1).
struct Reference
{
    long double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    // m becomes op m (op applied after).
    void after(long double a, long double b, long double c, long double d, long double tx, long double ty)
    {
        const long double op[3][3] = {{a, c, tx}, {b, d, ty}, {0, 0, 1}};
        // The product is built in a separate array because every entry of m is read for a whole
        // column of results. Writing into m directly would mix old and new entries.
        long double r[3][3] = {};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 3; ++k)
                    r[i][j] += op[i][k] * m[k][j];
        std::copy(&r[0][0], &r[0][0] + 9, &m[0][0]);
    }
    // m becomes m other (other applied first).
    void before(const Reference& other)
    {
        // As other is only read and m is replaced at the end, the result would be right even if
        // other were this same object.
        long double r[3][3] = {};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 3; ++k)
                    r[i][j] += m[i][k] * other.m[k][j];
        std::copy(&r[0][0], &r[0][0] + 9, &m[0][0]);
    }
    VGuiPoint map(const VGuiPoint& p) const
    {
        return VGuiPoint(static_cast<double>(m[0][0] * p.x + m[0][1] * p.y + m[0][2]),
                         static_cast<double>(m[1][0] * p.x + m[1][1] * p.y + m[1][2]));
    }
};

// A random operation applied to both.
void randomStep(std::mt19937& random, Transform& t, Reference& reference)
{
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    // The size runs from 0.5 to 2, as unit is at least -1 and below 1, and the sign is drawn
    // separately. No factor comes near 0, so the inverse stays well behaved over many steps.
    auto factor = [&] { return (unit(random) < 0 ? -1.0 : 1.0) * (0.5 + 0.75 * (unit(random) + 1)); };
    switch (std::uniform_int_distribution<int>(0, 5)(random)) {
    case 0: {
        // The draws are stored first so that the transform and the reference receive the same
        // numbers. Drawing again for the second call would make them drift apart.
        const double dx = 10 * unit(random), dy = 10 * unit(random);
        t.translate(dx, dy);
        reference.after(1, 0, 0, 1, dx, dy);
        break;
    }
    case 1: {
        const double sx = factor(), sy = factor();
        t.scale(sx, sy);
        reference.after(sx, 0, 0, sy, 0, 0);
        break;
    }
    case 2: {
        const double angle = 3 * unit(random);
        t.rotate(angle);
        // The arguments go column by column, a, b, c, d, so the sine comes before its negative.
        // This is x' = x cos - y sin, the same sense of rotation as the transform's.
        reference.after(std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0);
        break;
    }
    case 3: {
        // One factor or both.
        const double shx = 0.7 * unit(random), shy = unit(random) < 0 ? 0.0 : 0.7 * unit(random);
        // Both factors stay below 0.7 in size, so the divisor 1 - shx shy is more than 0.5 and a
        // shear can always be undone accurately.
        t.shear(shx, shy);
        reference.after(1, shx, shy, 1, 0, 0);
        break;
    }
    case 4: {
        const double x = 10 * unit(random), y = 10 * unit(random), angle = 3 * unit(random);
        t.rotateAboutPoint(x, y, angle);
        // Turning about a point is spelled out in three steps: bring the point to the origin,
        // turn, and move it back. Because after appends each step, they must be written in this
        // order.
        reference.after(1, 0, 0, 1, -x, -y);
        reference.after(std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0);
        reference.after(1, 0, 0, 1, x, y);
        break;
    }
    default: {
        const double x = 10 * unit(random), y = 10 * unit(random), sx = factor(), sy = factor();
        t.scaleAboutPoint(x, y, sx, sy);
        reference.after(1, 0, 0, 1, -x, -y);
        reference.after(sx, 0, 0, sy, 0, 0);
        reference.after(1, 0, 0, 1, x, y);
        break;
    }
    }
}

TEST(VGuiCoOrdinateTransformTest, RandomMixesMapLikeTheReferenceAndInvert)
{
    std::mt19937 random(6);
    std::uniform_real_distribution<double> coordinate(-100.0, 100.0);
    for (int i = 0; i < 3000; ++i) {
        Transform t;
        Reference reference;
        // The number of steps runs from 1 to 8, so short mixes and longer ones with more
        // accumulated rounding are both covered.
        const int steps = 1 + i % 8;
        for (int k = 0; k < steps; ++k)
            randomStep(random, t, reference);
        // Now and then compose with a second random transform, on either
        // side.
        if (i % 3 != 0) {
            Transform other;
            Reference otherReference;
            for (int k = 0; k < 3; ++k)
                randomStep(random, other, otherReference);
            if (i % 3 == 1) {
                // preMultiply means that other acts first, which is what before does to the
                // reference.
                t.preMultiply(other);
                reference.before(otherReference);
            } else {
                t.postMultiply(other);
                Reference combined = otherReference;
                // Here t acts first and other after it. Reference can only take another one in
                // front of itself, so the product is built from other's side and then replaces the
                // running reference.
                combined.before(reference);
                reference = combined;
            }
        }
        const Transform inverse = t.inverse();
        for (int k = 0; k < 4; ++k) {
            const VGuiPoint p(coordinate(random), coordinate(random));
            const VGuiPoint image = t.map(p);
            // The bound is relative to the size of the image, because eight steps of scaling and
            // moving can carry a point far from where it began.
            ASSERT_TRUE(pointNear(image, reference.map(p), 1e-9 * (1 + std::fabs(image.x) + std::fabs(image.y))))
                << i;
            const double size = 1 + std::fabs(p.x) + std::fabs(p.y);
            // The round trip is allowed ten times more error than the single mapping, since
            // rounding in the image is stretched again when the inverse undoes a shrinking step.
            ASSERT_TRUE(pointNear(t.inverseMap(image), p, 1e-8 * size)) << i;
            ASSERT_TRUE(pointNear(t.map(t.inverseMap(p)), p, 1e-8 * size)) << i;
            // These are exact, unlike the checks above: inverse holds the same two matrices in
            // swapped places, so both sides do identical arithmetic.
            ASSERT_EQ(inverse.map(p), t.inverseMap(p));
            ASSERT_EQ(inverse.inverseMap(p), t.map(p));
        }
    }
}

} // namespace
