#pragma once
// The program's one window: its modes, its cursor and the start-up screen.

#include "box/Box.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Cursor.hpp>

#include <memory>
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
