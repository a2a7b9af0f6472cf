#pragma once
// The client owns everything the program shows: the font, the window and the
// root of the box tree. Window events enter the program only here.

#include "base/Fonts.h"
#include "base/TouchInput.h"
#include "shell/EventTranslator.h"
#include "shell/Redraw.h"
#include "shell/Window.h"
#include "table/Table.h"

#include <SFML/Graphics/Font.hpp>

#include <chrono>
#include <string>

class Client : private WindowCommands {
public:
    Client();

    // Handles every pending window event; the window must be open. The
    // touches read since the last call come first (HandleTouches), so that a
    // mouse event the server made from one of them is recognised and dropped.
    void ProcessEvents();
    // Handles the touches the touch input has read since its last poll.
    void HandleTouches();
    // One window event, exactly as ProcessEvents handles it. Any event makes
    // a frame due, except those the program never reads (joysticks and
    // sensors). Losing the focus also cancels the touches under way. Drops
    // the fonts' glyph pages afterwards when they hold many sizes.
    void HandleEvent(const sf::Event& event);
    // One finger event from the touch input: as a window event, or a cancel.
    // Either makes a frame due.
    void HandleFinger(const FingerEvent& finger);
    // Check, clear, draw, show; counts the frame and makes none due. Drops
    // the fonts' glyph pages afterwards when they hold many sizes.
    void DrawFrame();
    // A frame is due after start-up, after an event and after a request.
    bool IsFrameDue() const { return isFrameDue; }
    // One turn of the frame loop: the pending events, then a frame if one is
    // due. With none due it sleeps until an event or a redraw request comes,
    // at most `longest`, and handles what came.
    void RunOnce(std::chrono::milliseconds longest);

    // Frames drawn by DrawFrame since the client was made.
    unsigned long framesDrawn = 0;
    // Window events handled that made a frame due, since the client was made.
    unsigned long eventsHandled = 0;
    // For work on other threads that changes the picture.
    RedrawRequests redraw;

    // The root gets the whole window, centred.
    void ResizeToWindow();
    // An empty region first, so the whole tree is laid out even when the
    // window size did not change.
    void RelayoutToWindow() override;
    void ResetToDefaults() override;
    void NextHand() override;
    void Undo() override;
    void Redo() override;

    TrackedFont font;
    std::string fontName;
    MyWindow window;
    Table table; // built after the loading screen is shown
    EventTranslator events;
    TouchInput touch; // reads nothing until started (RunProgram starts it)

private:
    // Sleeps in short steps, looking at the window's events in between,
    // until the window has an event (which it handles) or a redraw is
    // requested, at most `longest`.
    void WaitForWork(std::chrono::milliseconds longest);
    // Something on screen may have changed: the next turn of the loop draws.
    void MarkFrameDue();

    bool isFrameDue = true;
    // The last event handled or frame drawn: the loop looks at the window
    // more often for a while after it.
    std::chrono::steady_clock::time_point lastActivity = std::chrono::steady_clock::now();
    // Free heap memory was handed back since the last activity.
    bool isMemoryReturned = false;

    void CheckTree() override;
    void CloseWindow() override;
    void WindowResized(unsigned width, unsigned height) override;
    void ToggleFullscreen() override;
    void ApplyCursor(sf::Cursor::Type type) override;
};

// Runs the program: start-up, frame loop, top-level report. Returns the exit
// status: 0 after a normal close, 1 after an exception reached the top.
int RunProgram();

// Runs `body` inside the top-level handler: an escaping exception gets its
// one report on standard error and a non-zero status.
template <typename Body> int RunReported(Body&& body);

// The report of the exception currently being handled; returns 1.
int ReportCurrentException();

template <typename Body> int RunReported(Body&& body)
{
    try {
        body();
        return 0;
    } catch (...) {
        return ReportCurrentException();
    }
}
