#include "shell/Client.h"

#include "shell/Platform.h"

#include <algorithm>
#include <cmath>
#include <iostream>

unsigned titleBarHeight = 0;

// ---------------------------------------------------------------- MyWindow

MyWindow::MyWindow() : title(windowTitle) {}

MyWindow::MyWindow(const sf::Font& font) : MyWindow()
{
    MeasureTitleBar();
    SetWindowDefaults();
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
    const sf::ContextSettings settings(0, 0, 0, 1, 1, sf::ContextSettings::Default, false);
    if (isFullscreen) {
        const std::vector<sf::VideoMode>& modes = sf::VideoMode::getFullscreenModes();
        // A system that lists no full-screen mode still has its desktop mode.
        const sf::VideoMode mode = modes.empty() ? sf::VideoMode::getDesktopMode() : modes.front();
        create(mode, title, sf::Style::Fullscreen, settings);
    } else {
        create(sf::VideoMode(windowedSize.x, windowedSize.y, 32), title, sf::Style::Default,
               settings);
        setPosition(windowedPosition);
    }
    setVerticalSyncEnabled(true);
    setKeyRepeatEnabled(false);
    requestFocus();
}

void MyWindow::ToggleFullscreen()
{
    if (!isFullscreen) {
        windowedSize = getSize();
        windowedPosition = getPosition();
    }
    isFullscreen = !isFullscreen;
    Recreate();
}

void MyWindow::ApplyCursor(sf::Cursor::Type type)
{
    cursorType = type;
    auto loaded = std::make_unique<sf::Cursor>();
    if (!loaded->loadFromSystem(cursorType))
        return;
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
    const float cardHeight = std::min(h * 0.5f, w * 0.5f * cardAspect);
    const float cardWidth = cardHeight / cardAspect;
    const float half = static_cast<float>(size.x / 2);
    LoadingScreenLayout layout;
    layout.caption = Region({0.f, 0.f, w, h * 0.5f}, 0.f, 4);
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
    Card ace(nullptr, font, 12, 3, style, true);
    Card joker(nullptr, font, jokerValue, 1, style, true);
    ace.SetRegion(layout.cards[0]);
    joker.SetRegion(layout.cards[1]);
    target.clear(sf::Color::White);
    target.draw(caption);
    target.draw(ace);
    target.draw(joker);
}

// ---------------------------------------------------------- EventTranslator

namespace {

PointerId TouchPointer(unsigned finger)
{
    return touchPointerBase - finger;
}

} // namespace

namespace {

// A release (a card played, a deck dealt, a tile moved) and the End, Home and
// Ctrl+R commands may rebuild parts of the tree.
bool MayRebuildTree(const sf::Event& event)
{
    switch (event.type) {
    case sf::Event::MouseButtonReleased:
    case sf::Event::TouchEnded:
        return true;
    case sf::Event::KeyPressed:
        return event.key.code == sf::Keyboard::End || event.key.code == sf::Keyboard::Home;
    case sf::Event::TextEntered:
        return event.text.unicode == 18;
    default:
        return false;
    }
}

} // namespace

void EventTranslator::HandleEvent(const sf::Event& event, Box& root, WindowCommands& commands)
{
    try {
        commands.CheckTree();
        if (Dispatch(event, root, commands))
            UpdateCursor(root, commands);
    } catch (const cancel_pointer& e) {
        root.CancelPointer(lastPointer);
        pressedPointers.erase(lastPointer);
        LogLine(std::string("cancel_pointer: ") + e.what() + " from Client::ProcessEvents()");
    }
    // The boxes that other pointers hold may be gone now: their gestures end.
    if (MayRebuildTree(event)) {
        root.DropGestures();
        pressedPointers.clear();
    }
}

bool EventTranslator::Dispatch(const sf::Event& event, Box& root, WindowCommands& commands)
{
    switch (event.type) {
    case sf::Event::Closed:
        commands.CloseWindow();
        return true;
    case sf::Event::Resized:
        commands.WindowResized(event.size.width, event.size.height);
        return true;
    case sf::Event::TextEntered: {
        const sf::Uint32 code = event.text.unicode;
        if (code == 27)
            return true;
        root.EnterText(lastPointer, lastPos, code);
        LogLine("event.text.unicode=" + std::to_string(code));
        if (code == 18)
            commands.ResetToDefaults();
        else if (code == 23)
            commands.CloseWindow();
        return true;
    }
    case sf::Event::KeyPressed:
        KeyPressed(event.key, commands);
        return true;
    case sf::Event::MouseWheelScrolled: {
        const sf::Event::MouseWheelScrollEvent& wheel = event.mouseWheelScroll;
        if (wheel.delta != 0.f)
            root.ScrollPointer(lastPointer,
                               {static_cast<float>(wheel.x), static_cast<float>(wheel.y)},
                               wheel.wheel, wheel.delta);
        return false;
    }
    case sf::Event::MouseButtonPressed:
    case sf::Event::TouchBegan:
    case sf::Event::MouseButtonReleased:
    case sf::Event::TouchEnded: {
        const bool isMouse = event.type == sf::Event::MouseButtonPressed ||
                             event.type == sf::Event::MouseButtonReleased;
        const PointerId id = isMouse ? static_cast<PointerId>(event.mouseButton.button)
                                     : TouchPointer(event.touch.finger);
        lastPointer = id;
        lastPos = isMouse ? sf::Vector2f(static_cast<float>(event.mouseButton.x),
                                         static_cast<float>(event.mouseButton.y))
                          : sf::Vector2f(static_cast<float>(event.touch.x),
                                         static_cast<float>(event.touch.y));
        if (event.type == sf::Event::MouseButtonPressed || event.type == sf::Event::TouchBegan) {
            root.PressPointer(id, lastPos);
            pressedPointers.insert(id);
        } else {
            root.ReleasePointer(id, lastPos);
            pressedPointers.erase(id);
            commands.RelayoutToWindow();
        }
        return true;
    }
    case sf::Event::MouseMoved:
        MouseMotion({static_cast<float>(event.mouseMove.x), static_cast<float>(event.mouseMove.y)},
                    false, root);
        return true;
    case sf::Event::MouseLeft:
        MouseMotion(noPos, true, root);
        return true;
    case sf::Event::MouseEntered:
        lastPos = noPos;
        return true;
    case sf::Event::TouchMoved: {
        const PointerId id = TouchPointer(event.touch.finger);
        const sf::Vector2f to(static_cast<float>(event.touch.x), static_cast<float>(event.touch.y));
        const sf::Vector2f from = lastPos;
        lastPointer = id;
        if (pressedPointers.count(id))
            root.DragPointer(id, from, to);
        else
            root.MovePointer(id, from, to);
        lastPos = to;
        return true;
    }
    default:
        return false;
    }
}

void EventTranslator::MouseMotion(const sf::Vector2f& to, bool isLeaving, Box& root)
{
    if (to == lastPos)
        return;
    bool wasLeftDown = false;
    bool isDragging = false;
    for (PointerId id = 5; id-- > 0;) {
        lastPointer = id;
        if (!pressedPointers.count(id))
            continue;
        if (!isLeaving) {
            isDragging = true;
            break;
        }
        pressedPointers.erase(id);
        if (id == 0)
            wasLeftDown = true;
    }
    if (isDragging) {
        root.DragPointer(lastPointer, lastPos, to);
    } else {
        lastPointer = 0;
        // A mouse leaving with the left button down ends that drag at noPos.
        if (wasLeftDown)
            root.DragPointer(0, lastPos, to);
        else
            root.MovePointer(0, lastPos, to);
    }
    lastPos = to;
}

void EventTranslator::KeyPressed(const sf::Event::KeyEvent& key, WindowCommands& commands)
{
    switch (key.code) {
    case sf::Keyboard::Escape:
        commands.ToggleFullscreen();
        break;
    case sf::Keyboard::Enter:
        if (key.alt)
            commands.ToggleFullscreen();
        break;
    case sf::Keyboard::End:
        commands.NextHand();
        break;
    case sf::Keyboard::Home:
        commands.ResetToDefaults();
        break;
    default:
        LogLine("event.key.code=" + std::to_string(static_cast<int>(key.code)));
        break;
    }
}

void EventTranslator::UpdateCursor(Box& root, WindowCommands& commands)
{
    if (lastPos == noPos)
        return;
    sf::Vector2f local;
    if (const Box* item = root.FindItem(lastPos, local, nullptr))
        commands.ApplyCursor(item->GetCursor(lastPointer, local));
}

// ------------------------------------------------------------------- Client

Client::Client()
    : font(LoadProgramFont("Arial")), fontName("Arial"), window(font), table(font)
{
    RelayoutToWindow();
}

void Client::ProcessEvents()
{
    table.Check();
    VB_ASSERT(window.isOpen());
    sf::Event event;
    while (window.pollEvent(event))
        HandleEvent(event);
}

void Client::HandleEvent(const sf::Event& event)
{
    events.HandleEvent(event, table, *this);
}

void Client::DrawFrame()
{
    table.Check();
    window.clear(sf::Color::White);
    window.draw(table);
    window.display();
}

void Client::ResizeToWindow()
{
    const sf::Vector2u size = window.getSize();
    table.SetRegion(
        Region({0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y)}, 0.f, 4));
}

void Client::RelayoutToWindow()
{
    table.SetRegion(Region({0.f, 0.f, 0.f, 0.f}, 0.f, 4));
    ResizeToWindow();
}

void Client::ResetToDefaults()
{
    MyWindow::MeasureTitleBar();
    window.SetWindowDefaults();
    window.Recreate();
    table.sideBar.ResetFraction(0.2f);
    table.deckBar.ResetFraction(0.25f);
    table.seatDonut.ResetFraction(0.05f);
    for (Deal& deal : table.deals) {
        deal.sizeHandle.ResetFraction(0.2f);
        const float panel = deal.auction.IsDone() ? 0.5f : 1.f;
        deal.auction.heightBar.ResetFraction(panel);
        deal.auction.widthBar.ResetFraction(panel);
        deal.handSorter.order = defaultStrainOrder;
        deal.handSorter.Rebuild();
    }
    // Played-out deals were rebuilt too, and the every-frame check passes
    // them by.
    table.CheckAll();
    RelayoutToWindow();
}

void Client::NextHand()
{
    table.FinishDeal();
    table.CutDeck(false);
}

void Client::CheckTree()
{
    table.Check();
}

void Client::CloseWindow()
{
    window.close();
}

void Client::WindowResized(unsigned width, unsigned height)
{
    window.setView(sf::View(
        sf::FloatRect(0.f, 0.f, static_cast<float>(width), static_cast<float>(height))));
    ResizeToWindow();
}

void Client::ToggleFullscreen()
{
    window.ToggleFullscreen();
    ResizeToWindow();
}

void Client::ApplyCursor(sf::Cursor::Type type)
{
    window.ApplyCursor(type);
}

// ------------------------------------------------------------- entry point

int ReportCurrentException()
{
    try {
        throw;
    } catch (const reset_region& e) {
        LogLine(std::string("reset_region: ") + e.what());
        if (*e.cancel.what() != '\0')
            LogLine(std::string("\thas cancel_pointer: ") + e.cancel.what());
    } catch (const cancel_pointer& e) {
        LogLine(std::string("cancel_pointer: ") + e.what());
    } catch (const std::exception& e) {
        LogLine(e.what());
    } catch (const std::string& text) {
        LogLine(text);
    } catch (const char* text) {
        LogLine(text ? text : "");
    } catch (...) {
        LogLine("unknown exception type");
    }
    return 1;
}

int RunProgram()
{
    return RunReported([] {
        LogLine("Starting ...");
        Client client;
        LogLine("Started.");
        for (;;) {
            client.ProcessEvents();
            if (!client.window.isOpen())
                break;
            client.DrawFrame();
        }
    });
}
