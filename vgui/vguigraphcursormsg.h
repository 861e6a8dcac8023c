// Cursor messages: what a cursor reports to the receivers that subscribed
// to it. A message carries the values read under the cursor and value
// formats made by the graph's axes, and turns them into one line of text.
// It lives only inside one send: receivers get a pointer that is valid
// during their call and copy what they need.
//
// Every cursor embeds a VGuiGraphCursorCallback: the suffix of its data
// messages and the head of the ring of receivers (OsiCallbackInstance
// listeners whose function gets the message as its argument).
#pragma once

#include "coref.h"
#include "covalueformat.h"
#include "string_ext.h"
#include "vguigraphelement.h"
#include "vguirect.h"

class VGuiGraph;

typedef int VGuiGraphCursorMsgType;
enum
{
    kVGuiDataCursorMsg = 0,
    kVGuiIntegralCursorMsg = 1,
    kVGuiDifferentialCursorMsg = 2
};

class VGuiGraphCursorMsg
{
public:
    // No formats, flags clear, dataId -1.
    explicit VGuiGraphCursorMsg(int precision);
    // The same, then notifyAxesChanged(graph).
    VGuiGraphCursorMsg(VGuiGraph* graph, int precision);
    VGuiGraphCursorMsg(const VGuiGraphCursorMsg&) = delete;
    VGuiGraphCursorMsg& operator=(const VGuiGraphCursorMsg&) = delete;
    // Deletes the formats.
    virtual ~VGuiGraphCursorMsg();

    // New formats and flags from the graph's x and y axes; the flags of a
    // missing axis keep their values, its format is null.
    virtual void notifyAxesChanged(VGuiGraph* graph);
    virtual string_ext<char> text() const = 0;
    virtual VGuiGraphCursorMsgType type() const = 0;

    // Appends the formatted value and then separator (unless null); nothing
    // without the format.
    void concatenateFormattedX(string_ext<char>& text, double x, const char* separator) const;
    void concatenateFormattedY(string_ext<char>& text, double y, const char* separator) const;

    string_ext<char> suffix; // appended to every text
    OsiValueFormat* xFormat; // owned; null without an x axis
    OsiValueFormat* yFormat; // owned; null without a y axis
    bool xLog;               // the x axis is log-scale
    bool yLog;
    bool xPower; // the x axis's powerUnits
    bool yPower;
    int precision;
    int dataId; // the data set the values come from, or -1

protected:
    // The value through format, or empty without it.
    string_ext<char> formatted(const OsiValueFormat* format, double value) const;
};

// One data point: "x, y" and the suffix.
class VGuiDataCursorMsg : public VGuiGraphCursorMsg
{
public:
    VGuiDataCursorMsg(VGuiGraph* graph, int precision);
    string_ext<char> text() const override;
    VGuiGraphCursorMsgType type() const override { return kVGuiDataCursorMsg; }
    string_ext<char> textX() const;
    string_ext<char> textY() const;

    double x;
    double y;
};

// The sum of the y values between two points: "x1, x2, sum" and the
// suffix. The y format is scaled by the graph's integral multiplier when
// that has a unit.
class VGuiIntegralCursorMsg : public VGuiGraphCursorMsg
{
public:
    VGuiIntegralCursorMsg(VGuiGraph* graph, int precision);
    void notifyAxesChanged(VGuiGraph* graph) override;
    string_ext<char> text() const override;
    VGuiGraphCursorMsgType type() const override { return kVGuiIntegralCursorMsg; }
    string_ext<char> textX1() const;
    string_ext<char> textX2() const;
    string_ext<char> textSum() const;

    double x1;
    double x2;
    double sum;
};

// The difference between two points: "x1, x2, difference" and the suffix.
// On a log-scale y axis the difference is the ratio y1 / y2 in dB, else
// the y format of y2 - y1.
class VGuiDifferentialCursorMsg : public VGuiGraphCursorMsg
{
public:
    VGuiDifferentialCursorMsg(VGuiGraph* graph, int precision);
    string_ext<char> text() const override;
    VGuiGraphCursorMsgType type() const override { return kVGuiDifferentialCursorMsg; }
    string_ext<char> textX1() const;
    string_ext<char> textX2() const;
    string_ext<char> textDifference() const;

    double x1;
    double x2;
    double y1;
    double y2;
};

// The head of a cursor's ring of receivers. Receivers link their own
// OsiCallbackInstance into it.
class VGuiGraphCursorMsgCallbackInstance : private OsiCallbackInstance
{
public:
    VGuiGraphCursorMsgCallbackInstance() = default;
    ~VGuiGraphCursorMsgCallbackInstance() override = default;

    using OsiCallbackInstance::isLinked;
    using OsiCallbackInstance::link;
    using OsiCallbackInstance::notify;
    using OsiCallbackInstance::unlink;
};

class VGuiGraphCursorCallback
{
public:
    VGuiGraphCursorCallback() = default;
    VGuiGraphCursorCallback(const VGuiGraphCursorCallback&) = delete;
    VGuiGraphCursorCallback& operator=(const VGuiGraphCursorCallback&) = delete;
    virtual ~VGuiGraphCursorCallback() = default;

    // Notifies the ring with message (until a receiver returns true), then
    // deletes it; a null message does nothing.
    void send(VGuiGraphCursorMsg* message) const;
    // A data message of point with the callback's suffix; a null graph
    // gives a message without formats. Nothing is made while no receiver
    // is linked.
    void notifyDataCursorMsg(VGuiGraph* graph, int precision, const VGuiGraphPoint& point, int dataId) const;
    // The same for the graph point under pixel; nothing without a graph.
    void notifyDataCursorMsg(VGuiGraph* graph, int precision, const VGuiPoint& pixel, int dataId) const;

    string_ext<char> suffix; // copied into the data messages made here
    VGuiGraphCursorMsgCallbackInstance receivers;
};
