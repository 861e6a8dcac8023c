// Cursor messages and the callback that sends them.
//
// A value format hands back a reference to one text it keeps, which its next
// call overwrites; every text part below is therefore copied (appended, or
// returned by value) before the next value is formatted.
#include "vguigraphcursormsg.h"

#include <cmath>

#include "vguigraph.h"

VGuiGraphCursorMsg::VGuiGraphCursorMsg(int precision_)
    : suffix(), xFormat(nullptr), yFormat(nullptr), xLog(false), yLog(false), xPower(false), yPower(false),
      precision(precision_), dataId(-1)
{
}

VGuiGraphCursorMsg::VGuiGraphCursorMsg(VGuiGraph* graph, int precision_) : VGuiGraphCursorMsg(precision_)
{
    // Called from the constructor this reaches the base's version only;
    // the integral message starts without formats and runs its own.
    VGuiGraphCursorMsg::notifyAxesChanged(graph);
}

VGuiGraphCursorMsg::~VGuiGraphCursorMsg()
{
    delete xFormat;
    delete yFormat;
}

void VGuiGraphCursorMsg::notifyAxesChanged(VGuiGraph* graph)
{
    delete xFormat;
    xFormat = nullptr;
    delete yFormat;
    yFormat = nullptr;
    if (!graph)
        return;
    if (const VGuiGraphAxis* axis = graph->xAxis)
    {
        xFormat = axis->createValueFormat();
        xLog = axis->isLogScale();
        xPower = axis->powerUnits;
    }
    if (const VGuiGraphAxis* axis = graph->yAxis)
    {
        yFormat = axis->createValueFormat();
        yLog = axis->isLogScale();
        yPower = axis->powerUnits;
    }
}

string_ext<char> VGuiGraphCursorMsg::formatted(const OsiValueFormat* format, double value) const
{
    if (!format)
        return string_ext<char>();
    return format->format(value, precision);
}

void VGuiGraphCursorMsg::concatenateFormattedX(string_ext<char>& text, double x, const char* separator) const
{
    if (!xFormat)
        return;
    text += xFormat->format(x, precision);
    if (separator)
        text += separator;
}

void VGuiGraphCursorMsg::concatenateFormattedY(string_ext<char>& text, double y, const char* separator) const
{
    if (!yFormat)
        return;
    text += yFormat->format(y, precision);
    if (separator)
        text += separator;
}

// --- One data point.

VGuiDataCursorMsg::VGuiDataCursorMsg(VGuiGraph* graph, int precision_)
    : VGuiGraphCursorMsg(graph, precision_), x(0.0), y(0.0)
{
}

string_ext<char> VGuiDataCursorMsg::textX() const
{
    return formatted(xFormat, x);
}

string_ext<char> VGuiDataCursorMsg::textY() const
{
    return formatted(yFormat, y);
}

string_ext<char> VGuiDataCursorMsg::text() const
{
    string_ext<char> out;
    concatenateFormattedX(out, x, ", ");
    concatenateFormattedY(out, y, nullptr);
    out += suffix;
    return out;
}

// --- The sum between two points.

VGuiIntegralCursorMsg::VGuiIntegralCursorMsg(VGuiGraph* graph, int precision_)
    : VGuiGraphCursorMsg(precision_), x1(0.0), x2(0.0), sum(0.0)
{
    notifyAxesChanged(graph);
}

void VGuiIntegralCursorMsg::notifyAxesChanged(VGuiGraph* graph)
{
    VGuiGraphCursorMsg::notifyAxesChanged(graph);
    if (graph && yFormat && graph->multiplier && graph->multiplier->hasUnit)
        yFormat->multiplyBy(graph->multiplier->factor, graph->multiplier->unit);
}

string_ext<char> VGuiIntegralCursorMsg::textX1() const
{
    return formatted(xFormat, x1);
}

string_ext<char> VGuiIntegralCursorMsg::textX2() const
{
    return formatted(xFormat, x2);
}

string_ext<char> VGuiIntegralCursorMsg::textSum() const
{
    return formatted(yFormat, sum);
}

string_ext<char> VGuiIntegralCursorMsg::text() const
{
    string_ext<char> out;
    concatenateFormattedX(out, x1, ", ");
    concatenateFormattedX(out, x2, ", ");
    concatenateFormattedY(out, sum, nullptr);
    out += suffix;
    return out;
}

// --- The difference between two points.

VGuiDifferentialCursorMsg::VGuiDifferentialCursorMsg(VGuiGraph* graph, int precision_)
    : VGuiGraphCursorMsg(graph, precision_), x1(0.0), x2(0.0), y1(0.0), y2(0.0)
{
}

string_ext<char> VGuiDifferentialCursorMsg::textX1() const
{
    return formatted(xFormat, x1);
}

string_ext<char> VGuiDifferentialCursorMsg::textX2() const
{
    return formatted(xFormat, x2);
}

// On a log-scale axis: the ratio of the anchor to the cursor in dB; on any
// other: the cursor minus the anchor in the y format.
string_ext<char> VGuiDifferentialCursorMsg::textDifference() const
{
    if (yLog)
    {
        string_ext<char> out;
        if (y1 > 0.0 && y2 > 0.0)
            out.sprintf("%.*g dB", precision, (yPower ? 10.0 : 20.0) * std::log10(y1 / y2));
        else
            out = "<Can't display> ";
        return out;
    }
    return formatted(yFormat, y2 - y1);
}

string_ext<char> VGuiDifferentialCursorMsg::text() const
{
    string_ext<char> out;
    concatenateFormattedX(out, x1, ", ");
    concatenateFormattedX(out, x2, ", ");
    out += textDifference();
    out += suffix;
    return out;
}

// --- The callback.

void VGuiGraphCursorCallback::send(VGuiGraphCursorMsg* message) const
{
    if (!message)
        return;
    receivers.notify(message);
    delete message;
}

void VGuiGraphCursorCallback::notifyDataCursorMsg(VGuiGraph* graph, int precision, const VGuiGraphPoint& point,
                                                  int dataId) const
{
    if (!receivers.isLinked())
        return;
    auto* message = new VGuiDataCursorMsg(graph, precision);
    message->suffix = suffix;
    message->x = point.x;
    message->y = point.y;
    message->dataId = dataId;
    send(message);
}

void VGuiGraphCursorCallback::notifyDataCursorMsg(VGuiGraph* graph, int precision, const VGuiPoint& pixel,
                                                  int dataId) const
{
    if (!graph || !receivers.isLinked())
        return;
    VGuiGraphPoint point;
    graph->inverseMap(point, pixel);
    notifyDataCursorMsg(graph, precision, point, dataId);
}
