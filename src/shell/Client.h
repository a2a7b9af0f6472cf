#pragma once
// The client owns everything the program shows: the font, the window and the
// root of the box tree. Window events enter the program only here.

#include "base/Fonts.h"
#include "base/TouchInput.h"
#include "shell/EventTranslator.h"
#include "shell/Window.h"
#include "table/Table.h"

#include <SFML/Graphics/Font.hpp>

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
    // One window event, exactly as ProcessEvents handles it. Losing the focus
    // also cancels the touches under way.
    void HandleEvent(const sf::Event& event);
    // One finger event from the touch input: as a window event, or a cancel.
    void HandleFinger(const FingerEvent& finger);
    // One pass of the frame loop after the events: check, clear, draw, show.
    void DrawFrame();

    // The root gets the whole window, centred.
    void ResizeToWindow();
    // An empty region first, so the whole tree is laid out even when the
    // window size did not change.
    void RelayoutToWindow() override;
    void ResetToDefaults() override;
    void NextHand() override;
    void Undo() override;
    void Redo() override;

    sf::Font font;
    std::string fontName;
    MyWindow window;
    Table table; // built after the loading screen is shown
    EventTranslator events;
    TouchInput touch; // reads nothing until started (RunProgram starts it)

private:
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
