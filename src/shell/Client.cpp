#include "shell/Client.h"

#include <iostream>

Client::Client() : font(LoadProgramFont("Arial")), fontName("Arial"), window(font), table(font)
{
    RelayoutToWindow();
}

void Client::ProcessEvents()
{
    table.Check();
    VB_ASSERT(window.isOpen());
    HandleTouches();
    sf::Event event;
    while (window.pollEvent(event))
        if (!touch.IsEmulatedMouse(event))
            HandleEvent(event);
}

void Client::HandleTouches()
{
    for (const FingerEvent& finger : touch.Poll(window.getSystemHandle()))
        HandleFinger(finger);
}

void Client::HandleEvent(const sf::Event& event)
{
    events.HandleEvent(event, table, *this);
    if (event.type == sf::Event::LostFocus)
        for (const FingerEvent& finger : touch.CancelAll("the window lost the focus"))
            HandleFinger(finger);
}

void Client::HandleFinger(const FingerEvent& finger)
{
    if (finger.type == FingerEvent::Cancelled)
        events.CancelTouch(finger.finger, table);
    else
        HandleEvent(finger.ToEvent());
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
    table.dealView = DealView();
    if (table.HasDeal()) {
        Deal& deal = table.CurrentDeal();
        deal.sizeHandle.ResetFraction(0.2f);
        const float panel = deal.auction.IsDone() ? 0.5f : 1.f;
        deal.auction.heightBar.ResetFraction(panel);
        deal.auction.widthBar.ResetFraction(panel);
        deal.handSorter.order = defaultStrainOrder;
        deal.handSorter.Rebuild();
    }
    table.Check();
    RelayoutToWindow();
}

void Client::NextHand()
{
    Command command;
    command.kind = CMD_END_DEAL;
    std::string why;
    if (!table.Apply(command, &why))
        LogLine("command refused: " + why);
}

void Client::Undo()
{
    table.Undo();
}

void Client::Redo()
{
    table.Redo();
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
    window.setView(
        sf::View(sf::FloatRect(0.f, 0.f, static_cast<float>(width), static_cast<float>(height))));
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
        client.touch.Start(OpenTouchConnection(), client.window.getSystemHandle());
        LogLine("Started.");
        for (;;) {
            client.ProcessEvents();
            if (!client.window.isOpen())
                break;
            client.DrawFrame();
        }
    });
}
