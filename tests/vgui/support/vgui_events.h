// Events and message receivers for the tests of cursors, markers and the
// graph control: builders of the pointer, key and wheel events a view hands
// on, helpers that hand them to an element (with the dispatch's shared
// notify flag) or to a graph, and a receiver that records the cursor
// messages it is sent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "coref.h"
#include "vguigraph.h"
#include "vguigraphcursor.h"
#include "vguigraphcursormsg.h"
#include "vguigraphelement.h"
#include "vstgui/vstgui.h"

namespace vgui_events {

// --- Builders.

// A pointer event: where (pixels in graph coordinates) and the button state.
struct MouseEvent
{
    VSTGUI::CPoint where;
    VSTGUI::CButtonState buttons;
};

// A press of the left button (or of the given buttons, modifiers included).
inline MouseEvent press(double x, double y, int32_t buttons = VSTGUI::kLButton)
{
    return MouseEvent{VSTGUI::CPoint(x, y), VSTGUI::CButtonState(buttons)};
}

// The second press of a double click: the buttons with kDoubleClick.
inline MouseEvent doubleClick(double x, double y, int32_t buttons = VSTGUI::kLButton)
{
    return MouseEvent{VSTGUI::CPoint(x, y), VSTGUI::CButtonState(buttons | VSTGUI::kDoubleClick)};
}

// A move: without buttons unless given (kLButton for a drag).
inline MouseEvent move(double x, double y, int32_t buttons = 0)
{
    return MouseEvent{VSTGUI::CPoint(x, y), VSTGUI::CButtonState(buttons)};
}

inline MouseEvent drag(double x, double y)
{
    return move(x, y, VSTGUI::kLButton);
}

// A release: the views report the button that went up.
inline MouseEvent release(double x, double y, int32_t buttons = VSTGUI::kLButton)
{
    return MouseEvent{VSTGUI::CPoint(x, y), VSTGUI::CButtonState(buttons)};
}

// A key: a virtual key (VKEY_ESCAPE, VKEY_TAB) or a character, with
// MODIFIER bits. Key down and key up events carry the same code.
inline VstKeyCode virtualKey(unsigned char virt, unsigned char modifier = 0)
{
    VstKeyCode key;
    key.character = 0;
    key.virt = virt;
    key.modifier = modifier;
    return key;
}

inline VstKeyCode characterKey(int32_t character, unsigned char modifier = 0)
{
    VstKeyCode key;
    key.character = character;
    key.virt = 0;
    key.modifier = modifier;
    return key;
}

inline VstKeyCode escapeKey()
{
    return virtualKey(VKEY_ESCAPE);
}

inline VstKeyCode tabKey(bool shift = false)
{
    return virtualKey(VKEY_TAB, shift ? MODIFIER_SHIFT : 0);
}

struct WheelEvent
{
    VSTGUI::CPoint where;
    VSTGUI::CMouseWheelAxis axis;
    float distance;
    VSTGUI::CButtonState buttons;
};

inline WheelEvent wheel(double x, double y, float distance,
                        VSTGUI::CMouseWheelAxis axis = VSTGUI::kMouseWheelAxisY, int32_t buttons = 0)
{
    return WheelEvent{VSTGUI::CPoint(x, y), axis, distance, VSTGUI::CButtonState(buttons)};
}

// --- Handing events to an element, as the graph's dispatch does: the
// element gets a copy of the position and the notify flag, and the result
// is its handler's. notify is a reference so that a test sees what the
// handler left in it.

inline bool down(VGuiGraphElement& element, MouseEvent event, bool& notify)
{
    return element.onMouseDownEvent(event.where, event.buttons, notify, nullptr);
}

inline bool up(VGuiGraphElement& element, MouseEvent event, bool& notify)
{
    return element.onMouseUpEvent(event.where, event.buttons, notify, nullptr);
}

inline bool moved(VGuiGraphElement& element, MouseEvent event, bool& notify)
{
    return element.onMouseMovedEvent(event.where, event.buttons, notify, nullptr);
}

inline bool wheeled(VGuiGraphElement& element, WheelEvent event, bool& notify)
{
    return element.onMouseWheelEvent(event.where, event.axis, event.distance, event.buttons, notify, nullptr);
}

// The same with notify true (its final value discarded).
inline bool down(VGuiGraphElement& element, const MouseEvent& event)
{
    bool notify = true;
    return down(element, event, notify);
}

inline bool up(VGuiGraphElement& element, const MouseEvent& event)
{
    bool notify = true;
    return up(element, event, notify);
}

inline bool moved(VGuiGraphElement& element, const MouseEvent& event)
{
    bool notify = true;
    return moved(element, event, notify);
}

inline bool wheeled(VGuiGraphElement& element, const WheelEvent& event)
{
    bool notify = true;
    return wheeled(element, event, notify);
}

inline bool keyDown(VGuiGraphElement& element, VstKeyCode key)
{
    return element.onKeyDownEvent(key, nullptr);
}

inline bool keyUp(VGuiGraphElement& element, VstKeyCode key)
{
    return element.onKeyUpEvent(key, nullptr);
}

// Through a graph's dispatch (free elements, markers, then the cursor).
inline bool down(VGuiGraph& graph, MouseEvent event)
{
    return graph.onMouseDownEvent(event.where, event.buttons, nullptr);
}

inline bool up(VGuiGraph& graph, MouseEvent event)
{
    return graph.onMouseUpEvent(event.where, event.buttons, nullptr);
}

inline bool moved(VGuiGraph& graph, MouseEvent event)
{
    return graph.onMouseMovedEvent(event.where, event.buttons, nullptr);
}

inline bool wheeled(VGuiGraph& graph, WheelEvent event)
{
    return graph.onMouseWheelEvent(event.where, event.axis, event.distance, event.buttons, nullptr);
}

inline bool keyDown(VGuiGraph& graph, VstKeyCode key)
{
    return graph.onKeyDownEvent(key, nullptr);
}

inline bool keyUp(VGuiGraph& graph, VstKeyCode key)
{
    return graph.onKeyUpEvent(key, nullptr);
}

// --- Recording messages.

// What one message held when it was sent: its kind, text, text parts,
// values and flags. The values of the kinds it is not are 0, the parts
// empty.
struct RecordedMessage
{
    VGuiGraphCursorMsgType type = -1;
    std::string text;
    std::string suffix;
    int dataId = -1;
    int precision = 0;
    bool hasXFormat = false;
    bool hasYFormat = false;
    bool xLog = false;
    bool yLog = false;
    bool xPower = false;
    bool yPower = false;
    // VGuiDataCursorMsg: x and y; textX and textY in partX and partY.
    double x = 0.0;
    double y = 0.0;
    std::string partX;
    std::string partY;
    // VGuiIntegralCursorMsg: x1, x2 and sum; VGuiDifferentialCursorMsg:
    // x1, x2, y1 and y2. Their textX1 and textX2, and textSum or
    // textDifference in partValue.
    double x1 = 0.0;
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
    double sum = 0.0;
    std::string partX1;
    std::string partX2;
    std::string partValue;
};

inline RecordedMessage recordMessage(const VGuiGraphCursorMsg& message)
{
    RecordedMessage r;
    r.type = message.type();
    r.text = message.text();
    r.suffix = message.suffix;
    r.dataId = message.dataId;
    r.precision = message.precision;
    r.hasXFormat = message.xFormat != nullptr;
    r.hasYFormat = message.yFormat != nullptr;
    r.xLog = message.xLog;
    r.yLog = message.yLog;
    r.xPower = message.xPower;
    r.yPower = message.yPower;
    if (auto* data = dynamic_cast<const VGuiDataCursorMsg*>(&message))
    {
        r.x = data->x;
        r.y = data->y;
        r.partX = data->textX();
        r.partY = data->textY();
    }
    else if (auto* integral = dynamic_cast<const VGuiIntegralCursorMsg*>(&message))
    {
        r.x1 = integral->x1;
        r.x2 = integral->x2;
        r.sum = integral->sum;
        r.partX1 = integral->textX1();
        r.partX2 = integral->textX2();
        r.partValue = integral->textSum();
    }
    else if (auto* difference = dynamic_cast<const VGuiDifferentialCursorMsg*>(&message))
    {
        r.x1 = difference->x1;
        r.x2 = difference->x2;
        r.y1 = difference->y1;
        r.y2 = difference->y2;
        r.partX1 = difference->textX1();
        r.partX2 = difference->textX2();
        r.partValue = difference->textDifference();
    }
    return r;
}

// A receiver of cursor messages: linked into a cursor's (or a callback's)
// ring, it copies every message it is sent into messages. With stopRing it
// answers true, which stops the ring at it. It leaves the ring when it is
// destroyed (or by leave()).
class MessageRecorder
{
public:
    explicit MessageRecorder(bool stopRing_ = false) : stopRing(stopRing_), listener(&MessageRecorder::receive, this)
    {
    }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // Joins the ring; a receiver joined later is called before it.
    void listen(const VGuiGraphCursorCallback& callback) { callback.receivers.link(&listener); }
    void listen(const VGuiGraphCursor& cursor) { listen(cursor.callback); }
    void leave() { listener.unlink(); }
    bool isListening() const { return listener.isLinked(); }

    int count() const { return static_cast<int>(messages.size()); }
    const RecordedMessage& last() const { return messages.back(); }
    void clear() { messages.clear(); }

    std::vector<RecordedMessage> messages;
    bool stopRing;

private:
    static bool receive(void* data, void* message)
    {
        auto* self = static_cast<MessageRecorder*>(data);
        if (message)
            self->messages.push_back(recordMessage(*static_cast<const VGuiGraphCursorMsg*>(message)));
        return self->stopRing;
    }

    OsiCallbackInstance listener;
};

} // namespace vgui_events
