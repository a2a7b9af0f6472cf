#pragma once
// The client owns everything the program shows: the font, the window and the
// root of the box tree. Window events enter the program only here.

#include "box/Box.h"
#include "shell/Fonts.h"
#include "table/Table.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Cursor.hpp>
#include <SFML/Window/Event.hpp>

#include <memory>
#include <set>
#include <string>

// Height of a default-style window's decoration; 0 where the system cannot tell.
extern unsigned titleBarHeight;

// Where the start-up screen puts its caption (the upper half) and its two
// cards (side by side in the lower half, with three equal gaps) in a window
// of `size`.
struct LoadingScreenLayout {
    Region caption;
    Region cards[2];
};
LoadingScreenLayout LayOutLoadingScreen(sf::Vector2u size);

// Clears `target` white and draws the start-up screen for the target's size:
// "Initializing images ...", the ace of spades and a joker.
void DrawLoadingScreen(sf::RenderTarget& target, const sf::Font& font);

class MyWindow : public sf::RenderWindow {
public:
    // No system window yet: Recreate() makes it.
    MyWindow();
    // Measures the decoration, opens the default window and shows the
    // loading screen with `font`.
    explicit MyWindow(const sf::Font& font);
    // Closes the system window while the cursor it shows still exists.
    ~MyWindow() override;

    static void MeasureTitleBar();
    // Windowed mode at 80 % of the desktop, centred.
    void SetWindowDefaults();
    // Creates (or re-creates) the system window for the current mode.
    void Recreate();
    // Remembers the windowed size and place, then switches mode.
    void ToggleFullscreen();
    // Hands the system cursor of `type` to the window; keeps the old one if
    // the system has none.
    void ApplyCursor(sf::Cursor::Type type);
    // Shown once while the table is built.
    void ShowLoadingScreen(const sf::Font& font);

    std::string title;
    sf::Vector2u windowedSize;
    sf::Vector2i windowedPosition;
    bool isFullscreen = false;
    sf::Cursor::Type cursorType = sf::Cursor::Arrow;
    // The window refers to the cursor it shows, so a new cursor is loaded
    // beside the old one and replaces it only once the window has taken it.
    std::unique_ptr<sf::Cursor> cursor;
};

// What translated window events act on besides the root box. The client
// implements it; tests substitute their own.
class WindowCommands {
public:
    virtual ~WindowCommands() = default;
    virtual void CheckTree() = 0;
    virtual void CloseWindow() = 0;
    // The window's client area changed: set the view and lay the root out.
    virtual void WindowResized(unsigned width, unsigned height) = 0;
    // After every release the whole tree is laid out anew.
    virtual void RelayoutToWindow() = 0;
    virtual void ToggleFullscreen() = 0;
    virtual void ResetToDefaults() = 0;
    virtual void NextHand() = 0;
    virtual void ApplyCursor(sf::Cursor::Type type) = 0;
};

// Turns window events into pointer calls on the root box and window commands.
// Mouse buttons are pointers 0 to 4, touch finger f is touchPointerBase - f.
class EventTranslator {
public:
    // Handles one event: a refused gesture (cancel_pointer) is logged and
    // dropped here; any other exception propagates.
    void HandleEvent(const sf::Event& event, Box& root, WindowCommands& commands);

    PointerId lastPointer = noPointer;
    sf::Vector2f lastPos = noPos;
    std::set<PointerId> pressedPointers; // down, as far as the root accepted the press

private:
    // Returns false when the event must not update the cursor.
    bool Dispatch(const sf::Event& event, Box& root, WindowCommands& commands);
    void MouseMotion(const sf::Vector2f& to, bool isLeaving, Box& root);
    void KeyPressed(const sf::Event::KeyEvent& key, WindowCommands& commands);
    void UpdateCursor(Box& root, WindowCommands& commands);
};

class Client : private WindowCommands {
public:
    Client();

    // Handles every pending window event; the window must be open.
    void ProcessEvents();
    // One window event, exactly as ProcessEvents handles it.
    void HandleEvent(const sf::Event& event);
    // One pass of the frame loop after the events: check, clear, draw, show.
    void DrawFrame();

    // The root gets the whole window, centred.
    void ResizeToWindow();
    // An empty region first, so the whole tree is laid out even when the
    // window size did not change.
    void RelayoutToWindow() override;
    void ResetToDefaults() override;
    void NextHand() override;

    sf::Font font;
    std::string fontName;
    MyWindow window;
    Table table; // built after the loading screen is shown
    EventTranslator events;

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
template <typename Body>
int RunReported(Body&& body);

// The report of the exception currently being handled; returns 1.
int ReportCurrentException();

template <typename Body>
int RunReported(Body&& body)
{
    try {
        body();
        return 0;
    } catch (...) {
        return ReportCurrentException();
    }
}
