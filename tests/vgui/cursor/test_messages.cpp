// Cursor messages: their texts through the formats of a graph's axes (with
// units, engineering suffixes and dB levels), the integral multiplier, the
// log-scale difference; and the callback's send, its data messages, and a
// receiver that stops the ring.
#include "cursor_fixture.h"

#include <cmath>
#include <memory>

namespace vgui_cursor_test {
namespace {

using namespace vgui_events;

// A null name gives an empty label, which lets an AxisSpec without a unit pass through the same
// path as one with a unit.
OsiCompositeUnitLabel unitOf(const char* name)
{
    return name ? OsiCompositeUnitLabel(OsiUnitLabel(name, 1)) : OsiCompositeUnitLabel();
}

enum AxisKind
{
    kNoAxis,
    kLinear,
    kLog,
    kDecibel,       // over magnitudes
    kDecibelValues, // over values already in dB
};

// The defaults let a row name just the kind, as in {kLinear}: no unit, amplitudes, not powers, and
// a reference of 1.
struct AxisSpec
{
    AxisKind kind;
    const char* unit = nullptr;
    bool power = false;
    double reference = 1.0;
};

// The graph is reference counted, so the holder has to call release() in place of the delete that
// unique_ptr would use by default.
struct GraphRelease
{
    void operator()(VGuiGraph* g) const { g->release(); }
};
using GraphHolder = std::unique_ptr<CursorGraph, GraphRelease>;

// Leaves the slot untouched for kNoAxis, which is how the tests get a graph with only one axis or
// none.
void putAxis(CursorGraph& g, VGuiGraphAxis** slot, const AxisSpec& spec, bool horizontal)
{
    VGuiGraphAxis* axis = nullptr;
    switch (spec.kind)
    {
    case kNoAxis:
        return;
    case kLinear:
        axis = new VGuiLinearAxis(horizontal);
        break;
    case kLog:
        axis = new VGuiLogAxis(horizontal);
        break;
    case kDecibel:
        axis = new VGuiDecibelAxis(horizontal, false);
        break;
    case kDecibelValues:
        axis = new VGuiDecibelAxis(horizontal, true);
        break;
    }
    g.replaceAxis(slot, axis, horizontal ? g.xGrid : g.yGrid, horizontal ? kGraphChangeXAxis : kGraphChangeYAxis,
                  false);
    // The graph took its own reference in replaceAxis, so the axis outlives this release and the
    // assignments below stay valid. They must come before a message is built from the graph, since
    // the message gets its formats from the axes at construction.
    axis->release();
    axis->units = unitOf(spec.unit);
    axis->powerUnits = spec.power;
    axis->reference = spec.reference;
}

// A graph (not laid out: the formats need no layout) on the given axes.
GraphHolder makeGraph(const AxisSpec& x, const AxisSpec& y, GuiIntegralCursorMultiplier* multiplier = nullptr)
{
    GraphHolder g(new CursorGraph(multiplier));
    putAxis(*g, &g->xAxis, x, true);
    putAxis(*g, &g->yAxis, y, false);
    return g;
}

// --- Data messages.

struct DataTextCase
{
    const char* name;
    AxisSpec x;
    AxisSpec y;
    double vx;
    double vy;
    int precision;
    const char* suffix;
    const char* text;
};

// Each row builds its own graph and message and compares the whole text, so spacing and separators
// count too.
TEST(CursorMessages, DataTextsThroughTheAxesFormats)
{
    // The dB rows can be checked by hand. An amplitude of 2 with reference 1 gives 20 * log10(2) =
    // 6.02 dB; a power of 15000 with reference 1500 gives 10 * log10(10) = 10 dB. A magnitude of 0
    // has no logarithm and yields the placeholder text, still followed by the suffix. Without a
    // unit the space after the number remains, hence "7 ".
    const DataTextCase cases[] = {
        {"linear both", {kLinear, "Hz"}, {kLinear, "V"}, 1500.0, 0.25, 3, "", "1.5 kHz, 250 mV"},
        {"with a suffix", {kLinear, "Hz"}, {kLinear, "V"}, 250.0, -2500.0, 3, " (left)",
         "250 Hz, -2.5 kV (left)"},
        {"precision", {kLinear, "s"}, {kLinear, "m"}, 0.0123456, 123456.0, 6, "", "12.3456 ms, 123.456 km"},
        {"no units", {kLinear}, {kLinear}, 1500.0, 7.0, 3, "", "1.5 k, 7 "},
        {"log x prints linearly", {kLog, "Hz"}, {kLinear, "V"}, 20000.0, 1.0, 3, "", "20 kHz, 1 V"},
        {"dB y over magnitudes", {kLinear, "Hz"}, {kDecibel, "V"}, 1000.0, 2.0, 3, "",
         "1 kHz, 6.02 dB[re 1 V]"},
        {"dB y of powers", {kLinear, "Hz"}, {kDecibel, "W", true, 1500.0}, 1000.0, 15000.0, 3, "",
         "1 kHz, 10 dB[re 1.5 kW]"},
        {"dB y over dB values", {kLinear, "Hz"}, {kDecibelValues, "V"}, 1000.0, -3.0, 3, "",
         "1 kHz, -3 dB[re 1 V]"},
        {"dB y that cannot be shown", {kLinear, "Hz"}, {kDecibel, "V"}, 1000.0, 0.0, 3, "!",
         "1 kHz, <Can't display>!"},
        {"x only ends in the separator", {kLinear, "Hz"}, {kNoAxis}, 1500.0, 3.0, 3, " end", "1.5 kHz,  end"},
        {"y only", {kNoAxis}, {kLinear, "V"}, 1500.0, 3.0, 3, " end", "3 V end"},
        {"no axes: the suffix alone", {kNoAxis}, {kNoAxis}, 1500.0, 3.0, 3, "suffix", "suffix"},
    };
    for (const DataTextCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        GraphHolder g = makeGraph(c.x, c.y);
        VGuiDataCursorMsg m(g.get(), c.precision);
        m.suffix = c.suffix;
        m.x = c.vx;
        m.y = c.vy;
        EXPECT_EQ(m.type(), kVGuiDataCursorMsg);
        EXPECT_EQ(std::string(m.text()), c.text);
        // A format exists exactly where the graph has an axis. The separator belongs to the x
        // part, which is why an x-only text keeps it and a y-only text has none.
        EXPECT_EQ(m.xFormat != nullptr, c.x.kind != kNoAxis);
        EXPECT_EQ(m.yFormat != nullptr, c.y.kind != kNoAxis);
    }
}

// Follows one message through several graphs, because a message can outlive the axes it was built
// on and is told of a change by notifyAxesChanged.
TEST(CursorMessages, AMessageStartsEmptyAndTakesFlagsAndFormatsFromTheAxes)
{
    VGuiDataCursorMsg bare(nullptr, 4);
    EXPECT_EQ(bare.precision, 4);
    EXPECT_EQ(bare.dataId, -1);
    EXPECT_EQ(bare.x, 0.0);
    EXPECT_EQ(bare.y, 0.0);
    EXPECT_EQ(bare.xFormat, nullptr);
    EXPECT_EQ(bare.yFormat, nullptr);
    EXPECT_FALSE(bare.xLog || bare.yLog || bare.xPower || bare.yPower);
    EXPECT_EQ(std::string(bare.text()), "");
    EXPECT_EQ(std::string(bare.textX()), "");
    EXPECT_EQ(std::string(bare.textY()), "");

    // Log and decibel axes both set the log flag, but they differ in format: the log axis prints
    // plain values through a linear format, and the decibel axis prints levels.
    GraphHolder g = makeGraph({kLog, "Hz", true}, {kDecibel, "V", true});
    VGuiDataCursorMsg m(g.get(), 3);
    EXPECT_TRUE(m.xLog);
    EXPECT_TRUE(m.yLog);
    EXPECT_TRUE(m.xPower);
    EXPECT_TRUE(m.yPower);
    ASSERT_NE(m.xFormat, nullptr);
    EXPECT_NE(dynamic_cast<OsiLinearFormat*>(m.xFormat), nullptr);
    EXPECT_NE(dynamic_cast<OsiDecibelFormat*>(m.yFormat), nullptr);

    // The axes replaced by none: the formats go, the flags stay.
    GraphHolder none = makeGraph({kNoAxis}, {kNoAxis});
    m.notifyAxesChanged(none.get());
    EXPECT_EQ(m.xFormat, nullptr);
    EXPECT_EQ(m.yFormat, nullptr);
    EXPECT_TRUE(m.xLog && m.yLog && m.xPower && m.yPower);
    // And back to linear axes: the flags follow them again.
    GraphHolder linear = makeGraph({kLinear, "s"}, {kLinear, "V"});
    m.notifyAxesChanged(linear.get());
    EXPECT_FALSE(m.xLog || m.yLog || m.xPower || m.yPower);
    m.y = 2.0;
    EXPECT_EQ(std::string(m.textY()), "2 V");
    // A null graph is accepted and clears both formats, just as a graph without axes does.
    m.notifyAxesChanged(nullptr);
    EXPECT_EQ(m.xFormat, nullptr);
    EXPECT_EQ(m.yFormat, nullptr);
}

// The target text is extended, not replaced, so "at " survives. A null separator appends nothing
// after the value, and the y call adds neither value nor separator because there is no y format.
TEST(CursorMessages, ConcatenateAppendsTheValueAndTheSeparator)
{
    GraphHolder g = makeGraph({kLinear, "Hz"}, {kNoAxis});
    VGuiDataCursorMsg m(g.get(), 3);
    string_ext<char> text("at ");
    m.concatenateFormattedX(text, 1500.0, " / ");
    m.concatenateFormattedX(text, 250.0, nullptr);
    m.concatenateFormattedY(text, 1.0, " / ");
    EXPECT_EQ(std::string(text), "at 1.5 kHz / 250 Hz");
}

// --- Integral messages.

struct IntegralCase
{
    const char* name;
    GuiIntegralCursorMultiplier* multiplier;
    const char* sum;
};

// The sum is printed as given in every row: 0.0025 reads 2.5 m whether the factor is absent, 1000
// or 0.5. The message takes only the unit from the multiplier, so whoever fills in sum has to
// scale it first.
TEST(CursorMessages, TheIntegralSumTakesTheMultipliersUnitOnlyWhenItHasOne)
{
    const IntegralCase cases[] = {
        {"no multiplier", nullptr, "2.5 mV"},
        {"a multiplier without a unit", new GuiIntegralCursorMultiplier(1000.0, false), "2.5 mV"},
        {"a multiplier of seconds", new GuiIntegralCursorMultiplier(0.5, unitOf("s")), "2.5 mVs"},
    };
    for (const IntegralCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        GraphHolder g = makeGraph({kLinear, "s"}, {kLinear, "V"}, c.multiplier);
        VGuiIntegralCursorMsg m(g.get(), 3);
        EXPECT_EQ(m.type(), kVGuiIntegralCursorMsg);
        EXPECT_EQ(m.x1, 0.0);
        EXPECT_EQ(m.x2, 0.0);
        EXPECT_EQ(m.sum, 0.0);
        m.x1 = 0.001;
        m.x2 = 2.0;
        m.sum = 0.0025;
        m.suffix = " [1]";
        // Two values through one format: each keeps its own text.
        EXPECT_EQ(std::string(m.textX1()), "1 ms");
        EXPECT_EQ(std::string(m.textX2()), "2 s");
        EXPECT_EQ(std::string(m.textSum()), c.sum);
        EXPECT_EQ(std::string(m.text()), std::string("1 ms, 2 s, ") + c.sum + " [1]");

        // The unit is applied again, once, when the axes change.
        m.notifyAxesChanged(g.get());
        // Guards against the multiplier's unit piling up: if a second pass added seconds to a
        // format that already had them, this text would no longer match the first one.
        EXPECT_EQ(std::string(m.textSum()), c.sum);
    }
}

// Each part of the text depends on its own format. With y alone there are no separators, giving "4
// Vs;". With x alone both limits keep theirs, so the text ends in ", ", and the sum stays empty
// although the multiplier has a unit.
TEST(CursorMessages, IntegralTextsWithoutFormats)
{
    GraphHolder yOnly = makeGraph({kNoAxis}, {kLinear, "V"}, new GuiIntegralCursorMultiplier(1.0, unitOf("s")));
    VGuiIntegralCursorMsg a(yOnly.get(), 3);
    a.sum = 4.0;
    a.suffix = ";";
    EXPECT_EQ(std::string(a.text()), "4 Vs;");

    GraphHolder xOnly = makeGraph({kLinear, "s"}, {kNoAxis}, new GuiIntegralCursorMultiplier(1.0, unitOf("s")));
    VGuiIntegralCursorMsg b(xOnly.get(), 3);
    b.x1 = 1.0;
    b.x2 = 3.0;
    b.sum = 4.0;
    EXPECT_EQ(std::string(b.text()), "1 s, 3 s, ");
    EXPECT_EQ(std::string(b.textSum()), "");

    VGuiIntegralCursorMsg c(nullptr, 3);
    c.suffix = "only";
    EXPECT_EQ(std::string(c.text()), "only");
}

// --- Differential messages.

struct DifferenceCase
{
    const char* name;
    AxisSpec y;
    double y1;
    double y2;
    int precision;
    const char* difference;
};

// The two forms have opposite signs, with y1 the anchor and y2 the cursor. On a log scale the
// result is the ratio y1 / y2 in dB, so 10 and 1 give +20 dB; on a linear axis it is y2 - y1, so
// the same values give -9 V.
TEST(CursorMessages, TheDifferenceIsARatioInDbOnALogScaleAndTheCursorMinusTheAnchorElsewhere)
{
    // Amplitudes use 20 * log10 and powers 10 * log10, so a ratio of 10 reads 20 dB or 10 dB. A
    // zero, a negative value or a NaN on a log scale gives the placeholder, here with a trailing
    // space. An axis over dB values takes the plain difference, -9 - (-3) = -6, since its values
    // are logarithms already.
    const DifferenceCase cases[] = {
        {"log axis, amplitudes", {kLog, "V"}, 10.0, 1.0, 3, "20 dB"},
        {"log axis, powers", {kLog, "W", true}, 10.0, 1.0, 3, "10 dB"},
        {"log axis, anchor below the cursor", {kLog, "V"}, 1.0, 10.0, 3, "-20 dB"},
        {"log axis, precision", {kLog, "V"}, 2.0, 1.0, 4, "6.021 dB"},
        {"dB axis over magnitudes", {kDecibel, "V"}, 100.0, 1.0, 3, "40 dB"},
        {"log axis, anchor at 0", {kLog, "V"}, 0.0, 1.0, 3, "<Can't display> "},
        {"log axis, cursor below 0", {kLog, "V"}, 1.0, -1.0, 3, "<Can't display> "},
        {"log axis, not a number", {kLog, "V"}, std::nan(""), 1.0, 3, "<Can't display> "},
        {"linear axis", {kLinear, "V"}, 10.0, 1.0, 3, "-9 V"},
        {"linear axis, through zero", {kLinear, "V"}, -0.002, 0.0005, 3, "2.5 mV"},
        {"dB axis over dB values", {kDecibelValues, "V"}, -3.0, -9.0, 3, "-6 dB[re 1 V]"},
        {"no y axis", {kNoAxis}, 10.0, 1.0, 3, ""},
    };
    for (const DifferenceCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        GraphHolder g = makeGraph({kLinear, "Hz"}, c.y);
        VGuiDifferentialCursorMsg m(g.get(), c.precision);
        EXPECT_EQ(m.type(), kVGuiDifferentialCursorMsg);
        m.x1 = 100.0;
        m.x2 = 2000.0;
        m.y1 = c.y1;
        m.y2 = c.y2;
        m.suffix = " #";
        EXPECT_EQ(std::string(m.textDifference()), c.difference);
        // Both x values keep their separators even when the difference is empty, so the row
        // without a y axis ends in ", " followed by the suffix.
        EXPECT_EQ(std::string(m.text()), std::string("100 Hz, 2 kHz, ") + c.difference + " #");
    }
}

TEST(CursorMessages, TheLogScaleDifferenceNeedsNoFormats)
{
    // Flags that stayed from a log-scale axis after the axes went.
    GraphHolder logY = makeGraph({kNoAxis}, {kLog, "V"});
    VGuiDifferentialCursorMsg m(logY.get(), 3);
    GraphHolder none = makeGraph({kNoAxis}, {kNoAxis});
    m.notifyAxesChanged(none.get());
    // The rest rests on this flag: it alone selects the dB form, which computes its text without a
    // y format. With the x formats gone too, the whole text is just "20 dB".
    ASSERT_TRUE(m.yLog);
    m.y1 = 10.0;
    m.y2 = 1.0;
    EXPECT_EQ(std::string(m.text()), "20 dB");
    EXPECT_EQ(std::string(m.textX1()), "");
    EXPECT_EQ(std::string(m.textX2()), "");
}

// --- The callback.

// Counts the messages destroyed.
int& destroyedMessages()
{
    static int n = 0;
    return n;
}

// Reports its own destruction, which makes the deletion inside send() observable. It has no graph
// and therefore no formats.
class CountedMessage : public VGuiDataCursorMsg
{
public:
    CountedMessage() : VGuiDataCursorMsg(nullptr, 3) {}
    ~CountedMessage() override { ++destroyedMessages(); }
};

// send() takes ownership, so each message must be gone when it returns, whether nobody listens or
// a receiver cuts the ring short. A null message is accepted and destroys nothing.
TEST(CursorCallback, SendDeletesTheMessageWhateverTheReceiversSay)
{
    VGuiGraphCursorCallback callback;
    const int before = destroyedMessages();
    callback.send(nullptr);
    EXPECT_EQ(destroyedMessages(), before);

    callback.send(new CountedMessage);
    EXPECT_EQ(destroyedMessages(), before + 1) << "an empty ring";

    MessageRecorder stopper(true);
    stopper.listen(callback);
    auto* m = new CountedMessage;
    m->x = 4;
    m->dataId = 9;
    // After this call m is dangling. The checks below read the values the recorder kept, not the
    // message.
    callback.send(m);
    EXPECT_EQ(destroyedMessages(), before + 2) << "a receiver that stops the ring";
    ASSERT_EQ(stopper.count(), 1);
    EXPECT_EQ(stopper.last().x, 4);
    EXPECT_EQ(stopper.last().dataId, 9);
}

// The counts show who was reached: both after the first message, only second after the next
// because it is called first and stops the ring, and only first once second has left.
TEST(CursorCallback, AReceiverThatStopsTheRingStopsIt)
{
    VGuiGraphCursorCallback callback;
    MessageRecorder first;
    MessageRecorder second;
    first.listen(callback);
    second.listen(callback); // joined later: called first
    callback.notifyDataCursorMsg(nullptr, 3, VGuiGraphPoint(1, 2, 0), 5);
    EXPECT_EQ(first.count(), 1);
    EXPECT_EQ(second.count(), 1);

    second.stopRing = true;
    callback.notifyDataCursorMsg(nullptr, 3, VGuiGraphPoint(1, 2, 0), 5);
    EXPECT_EQ(second.count(), 2);
    EXPECT_EQ(first.count(), 1) << "the ring stopped before it";

    second.leave();
    callback.notifyDataCursorMsg(nullptr, 3, VGuiGraphPoint(1, 2, 0), 5);
    EXPECT_EQ(first.count(), 2);
    EXPECT_EQ(second.count(), 2);
}

// The type of the position picks the overload: a VGuiGraphPoint is used as it is, while a
// VGuiPoint is a pixel that needs the graph's axes to be converted.
TEST(CursorCallback, DataMessagesOfAPointAndOfAPixel)
{
    GraphHolder g = makeGraph({kLinear, "Hz"}, {kLinear, "V"});
    VGuiGraphCursorCallback callback;
    callback.suffix = " <";
    MessageRecorder recorder;
    recorder.listen(callback);

    // The third coordinate, 7, has no place in the text; the message reports x and y only.
    callback.notifyDataCursorMsg(g.get(), 3, VGuiGraphPoint(1500, 0.25, 7), 3);
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(recorder.last().text, "1.5 kHz, 250 mV <");
    EXPECT_EQ(recorder.last().dataId, 3);
    EXPECT_EQ(recorder.last().precision, 3);

    // Without a graph: a message without formats for a point, none for a
    // pixel.
    callback.notifyDataCursorMsg(nullptr, 3, VGuiGraphPoint(1500, 0.25, 7), 2);
    ASSERT_EQ(recorder.count(), 2);
    EXPECT_EQ(recorder.last().text, " <");
    EXPECT_EQ(recorder.last().x, 1500);
    callback.notifyDataCursorMsg(nullptr, 3, VGuiPoint(10, 10), 2);
    // Still 2: without a graph the pixel cannot be converted, so no message is sent at all, not
    // even one with the suffix alone.
    EXPECT_EQ(recorder.count(), 2);
}

// Uses the fixture's graph because the conversion needs a laid-out frame, which the graphs from
// makeGraph do not have.
TEST_F(CursorTest, ThePixelFormReadsThePointUnderThePixel)
{
    VGuiGraphCursorCallback callback;
    MessageRecorder recorder;
    recorder.listen(callback);
    const VGuiPoint pixel = pixelOf(VGuiGraphPoint(30, 20, 0));
    callback.notifyDataCursorMsg(graph, 4, pixel, 1);
    ASSERT_EQ(recorder.count(), 1);
    // Compared twice: closely with the graph's own inverse mapping, then within 1e-9 with the
    // point (30, 20) that the pixel was computed from.
    const VGuiGraphPoint expected = pointAt(pixel);
    EXPECT_DOUBLE_EQ(recorder.last().x, expected.x);
    EXPECT_DOUBLE_EQ(recorder.last().y, expected.y);
    EXPECT_NEAR(recorder.last().x, 30, 1e-9);
    EXPECT_NEAR(recorder.last().y, 20, 1e-9);
    EXPECT_EQ(recorder.last().precision, 4);
    EXPECT_EQ(recorder.last().dataId, 1);
}

} // namespace
} // namespace vgui_cursor_test
