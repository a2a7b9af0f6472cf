/*
 * Opens the program's window, moves it between windowed and full-screen mode, and draws the
 * loading screen. A change of mode creates the window anew through Recreate, which works from
 * isFullscreen, windowedSize and windowedPosition, so these must be set first. The windowed size
 * and place are kept during full screen, both for the way back and for GetPlace.
 */
#include "shell/Window.h"

#include "platform/Platform.h"
#include "cards/Card.h"
#include "deal/Deal.h"

#include <algorithm>
#include <cmath>

// Stays 0 until MeasureTitleBar runs, which must come before SetWindowDefaults reads it.
unsigned titleBarHeight = 0;

MyWindow::MyWindow() : title(windowTitle) {}

MyWindow::MyWindow(const sf::Font& font, const WindowPlace* place) : MyWindow()
{
    MeasureTitleBar();
    if (place != nullptr) {
        windowedSize = place->size;
        windowedPosition = place->position;
        isFullscreen = place->isFullscreen;
    } else {
        SetWindowDefaults();
    }
    Recreate();
    ApplyCursor(sf::Cursor::Arrow);
    ShowLoadingScreen(font);
}

MyWindow::~MyWindow()
{
    close();
}

void MyWindow::MeasureTitleBar()
{
    titleBarHeight = MeasureWindowDecoration();
}

// Centres a window of four fifths of the desktop. With 1920 by 1080 and no title bar the size is
// 1536 by 864 and the position 192, 108.
void MyWindow::SetWindowDefaults()
{
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    isFullscreen = false;
    // The single-precision factor, multiplied in double before truncation.
    const double factor = 0.8f;
    const unsigned h = desktop.height - titleBarHeight;
    windowedSize.y = static_cast<unsigned>(h * factor);
    windowedPosition.y = static_cast<int>((h - windowedSize.y) / 2);
    windowedSize.x = static_cast<unsigned>(desktop.width * factor);
    windowedPosition.x = static_cast<int>((desktop.width - windowedSize.x) / 2);
}

void MyWindow::Recreate()
{
    // Asks for OpenGL 1.1 without depth buffer, stencil buffer, antialiasing or sRGB.
    const sf::ContextSettings settings(0, 0, 0, 1, 1, sf::ContextSettings::Default, false);
    if (isFullscreen) {
        // SFML lists the modes from best to worst, so the front one is the best.
        const std::vector<sf::VideoMode>& modes = sf::VideoMode::getFullscreenModes();
        // A system that lists no full-screen mode still has its desktop mode.
        const sf::VideoMode mode = modes.empty() ? sf::VideoMode::getDesktopMode() : modes.front();
        create(mode, title, sf::Style::Fullscreen, settings);
    } else {
        create(sf::VideoMode(windowedSize.x, windowedSize.y, 32), title, sf::Style::Default,
               settings);
        setPosition(windowedPosition);
    }
    // These settings belong to the created window and are lost with it, so each Recreate sets them
    // again.
    setVerticalSyncEnabled(true);
    setKeyRepeatEnabled(false);
    requestFocus();
}

void MyWindow::ToggleFullscreen()
{
    if (!isFullscreen) {
        // Read while the window is still windowed; after Recreate these calls would describe the
        // full-screen window.
        windowedSize = getSize();
        windowedPosition = getPosition();
    }
    isFullscreen = !isFullscreen;
    Recreate();
}

WindowPlace MyWindow::GetPlace() const
{
    WindowPlace place;
    place.isFullscreen = isFullscreen;
    place.size = isFullscreen ? windowedSize : getSize();
    place.position = isFullscreen ? windowedPosition : getPosition();
    return place;
}

void MyWindow::ApplyCursor(sf::Cursor::Type type)
{
    cursorType = type;
    auto loaded = std::make_unique<sf::Cursor>();
    // If the system lacks this cursor, the one shown before stays.
    if (!loaded->loadFromSystem(cursorType))
        return;
    // SFML needs the cursor object to live while the window uses it, so the old one is released
    // only after the new one is set.
    setMouseCursor(*loaded);
    cursor = std::move(loaded);
}

void MyWindow::ShowLoadingScreen(const sf::Font& font)
{
    DrawLoadingScreen(*this, font);
    display();
}

LoadingScreenLayout LayOutLoadingScreen(sf::Vector2u size)
{
    const float w = static_cast<float>(size.x);
    const float h = static_cast<float>(size.y);
    // Limits a card to half the window's height and half its width, whichever is reached first.
    const float cardHeight = std::min(h * 0.5f, w * 0.5f * cardAspect);
    const float cardWidth = cardHeight / cardAspect;
    const float half = static_cast<float>(size.x / 2);
    LoadingScreenLayout layout;
    layout.caption = Region({0.f, 0.f, w, h * 0.5f}, 0.f, 4);
    // Leaves equal gaps beside and between the cards. In a window 1000 wide with cards 200 wide,
    // half is 500 and the spare 300, so the cards start at 200 and 600 and all three gaps are 200.
    layout.cards[0] =
        Region({2.f * (half - cardWidth) / 3.f, h * 0.5f, cardWidth, cardHeight}, 0.f, 12);
    layout.cards[1] =
        Region({(half - cardWidth) / 3.f + half, h * 0.5f, cardWidth, cardHeight}, 0.f, 12);
    return layout;
}

void DrawLoadingScreen(sf::RenderTarget& target, const sf::Font& font)
{
    const LoadingScreenLayout layout = LayOutLoadingScreen(target.getSize());
    TextBox caption(font, "Initializing\nimages ...", sf::Color::Black, 0.1f);
    caption.SetRegion(layout.caption);
    const CardStyle style{0, 3, 1, 2};
    Card ace(font, 12, 3, style, true);
    Card joker(font, jokerValue, 1, style, true);
    ace.SetRegion(layout.cards[0]);
    joker.SetRegion(layout.cards[1]);
    target.clear(sf::Color::White);
    target.draw(caption);
    target.draw(ace);
    target.draw(joker);
}
