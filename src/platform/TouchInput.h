#pragma once
// Real touch on X11 (and XWayland): several fingers at once, read through
// XInput 2.2 on a display connection of the program's own, beside the window
// library's, whose event handling stays as it is.
//
// Why the touches do not also arrive as the mouse: the server delivers a
// touch to the first window on its way that has a client selecting touch
// events, and only where no client does, emulates the pointer (motion and
// button 1) for pointer clients. Selecting the touch events on the program's
// window therefore takes the emulated mouse away from the window library's
// connection. The program does not select XInput pointer events on its
// window to learn which mouse events are emulated: the server delivers an
// XInput 2 pointer event in place of the core one on the same window, so the
// window library would lose the real mouse (tried on the virtual screen: with
// XI_ButtonPress selected on the window by a second connection, the window
// library saw no button press or release at all). Should emulated events still
// reach the window library (a pointer grab elsewhere replaying them), the
// translator recognises them by place and kind and they are dropped
// (TouchTranslator::IsEmulatedMouse).
//
// Ownership: the program does not select TouchOwnership events, so the server
// sends it a touch only once the touch is the program's (no other client's
// grab still claims it), and every TouchEnd it gets is a real lift. A touch
// ends without a release when its device is removed or disabled, when the
// window is made anew (full screen toggled) and when the window loses the
// focus: those fingers' gestures are cancelled.

#include "platform/TouchTranslator.h"

#include <SFML/Window/WindowHandle.hpp>

#include <memory>
#include <string>
#include <vector>

struct TouchScreen {
    int id;
    std::string name;
};

// What the touch input needs from the window system. OpenTouchConnection
// gives the X implementation; tests substitute their own.
class TouchConnection {
public:
    virtual ~TouchConnection() = default;
    // Whether the display offers touch events (XInput 2.2 or later).
    virtual bool IsAvailable() const = 0;
    // What was found, for the log: "XInput 2.4 on :0", or why there is no
    // touch ("no XInput 2.2 on :0, only 2.0").
    virtual std::string Describe() const = 0;
    // The direct-touch devices (touch screens) now.
    virtual std::vector<TouchScreen> TouchScreens() = 0;
    // Asks for the touch events of `window`; false when the server refused.
    virtual bool Select(sf::WindowHandle window) = 0;
    // Appends the touch records that have arrived, without waiting. Returns
    // true when devices were added, removed or changed meanwhile.
    virtual bool Read(std::vector<TouchRecord>& records) = 0;
};

// A connection to the display named by DISPLAY; when it cannot be opened or
// has no XInput 2.2, a connection that says so and is not available.
std::unique_ptr<TouchConnection> OpenTouchConnection();

class TouchInput {
public:
    // Reads touches from `connection` from now on; writes the one line
    // "touch: ..." saying what was found. Without a connection, or with one
    // that is not available, there is no touch and the mouse works as ever.
    void Start(std::unique_ptr<TouchConnection> connection, sf::WindowHandle window);
    // The finger events that have arrived since the last poll, in order.
    // When `window` is not the window polled before (it was made anew), the
    // fingers on the old one are cancelled and the new one is selected.
    std::vector<FingerEvent> Poll(sf::WindowHandle window);
    // A mouse event the server made from a touch already handled.
    bool IsEmulatedMouse(const sf::Event& event) { return translator.IsEmulatedMouse(event); }
    // Cancels every finger; `why` goes to the log when there was one.
    std::vector<FingerEvent> CancelAll(const std::string& why);
    // Touch events are being read.
    bool IsReading() const { return connection != nullptr && isSelected; }

private:
    void UpdateScreens(std::vector<FingerEvent>& out);
    void SelectWindow(sf::WindowHandle handle, std::vector<FingerEvent>& out);

    std::unique_ptr<TouchConnection> connection;
    TouchTranslator translator;
    std::vector<TouchScreen> screens;
    sf::WindowHandle window = 0;
    bool isSelected = false;
    std::vector<TouchRecord> records; // reused between polls
};
