/*
 * Translates each window event into pointer calls on the root box or into window commands.
 * HandleEvent runs Dispatch, refreshes the cursor when Dispatch returns true, and then drops
 * gestures whose boxes have left the tree. lastPointer and lastPos describe the latest pointer
 * event, and both the cursor update and the handling of a refused gesture rely on them.
 * pressedPointers decides whether a motion becomes a drag or a plain move, while mousePos and
 * fingerPos supply the point where that motion starts.
 */
#include "shell/EventTranslator.h"

namespace {

PointerId TouchPointer(unsigned finger)
{
    return touchPointerBase - finger;
}

bool IsUndoKey(const sf::Event::KeyEvent& key)
{
    // Shift is excluded because Ctrl+Shift+Z means redo.
    return key.code == sf::Keyboard::Z && key.control && !key.shift;
}

bool IsRedoKey(const sf::Event::KeyEvent& key)
{
    return key.control &&
           (key.code == sf::Keyboard::Y || (key.code == sf::Keyboard::Z && key.shift));
}

bool IsNewEveningKey(const sf::Event::KeyEvent& key)
{
    return key.code == sf::Keyboard::N && key.control && !key.shift && !key.alt;
}

// A letter alone, without Ctrl, Alt or Shift.
bool IsPlainKey(const sf::Event::KeyEvent& key, sf::Keyboard::Key code)
{
    return key.code == code && !key.control && !key.shift && !key.alt && !key.system;
}

} // namespace

void EventTranslator::HandleEvent(const sf::Event& event, Box& root, WindowCommands& commands)
{
    try {
        // Inside the try, so a cancel_pointer thrown here is handled like one from Dispatch or
        // UpdateCursor.
        commands.CheckTree();
        if (Dispatch(event, root, commands))
            UpdateCursor(root, commands);
    } catch (const cancel_pointer& e) {
        // Dispatch sets lastPointer before it calls the root for a press, release or motion, so
        // here it names the pointer whose gesture was refused.
        root.CancelGesture(lastPointer);
        pressedPointers.erase(lastPointer);
        LogLine(std::string("cancel_pointer: ") + e.what() + " from Client::ProcessEvents()");
    }
    // A release (a card played, a tile moved) or a command (End, Home,
    // Ctrl+R, undo, redo) may have rebuilt the part of the tree another pointer holds.
    for (PointerId pointer : root.DropVanishedGestures())
        pressedPointers.erase(pointer);
}

void EventTranslator::DropVanishedGestures(Box& root)
{
    // The root returns the pointers whose gestures it ended. Once out of the set, their next
    // motion is a move and no longer a drag.
    for (PointerId pointer : root.DropVanishedGestures())
        pressedPointers.erase(pointer);
}

void EventTranslator::CancelTouch(unsigned finger, Box& root)
{
    const PointerId id = TouchPointer(finger);
    // lastPointer and lastPos stay as they are. Erasing an id that is in neither container does
    // nothing.
    root.CancelGesture(id);
    pressedPointers.erase(id);
    fingerPos.erase(id);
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
        // Escape also arrives as text. KeyPressed deals with it, so the root never gets it as a
        // character.
        if (code == 27)
            return true;
        root.EnterText(lastPointer, lastPos, code);
        LogLine("event.text.unicode=" + std::to_string(code));
        // A letter typed with Ctrl arrives as its place in the alphabet: 18 is Ctrl+R, 23 is
        // Ctrl+W. The root has been given the character before the command runs.
        if (code == 18)
            commands.ResetToDefaults();
        else if (code == 23)
            commands.CloseWindow();
        return true;
    }
    case sf::Event::KeyPressed:
        KeyPressed(event.key, commands);
        return true;
    case sf::Event::KeyReleased:
        KeyReleased(event.key, commands);
        return true;
    case sf::Event::MouseWheelScrolled: {
        const sf::Event::MouseWheelScrollEvent& wheel = event.mouseWheelScroll;
        // The scroll uses the wheel event's own position and leaves lastPos alone; false is
        // returned, so the cursor is not looked up again.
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
        // The button's enum value serves directly as the pointer id, so the left button is pointer
        // 0.
        const PointerId id = isMouse ? static_cast<PointerId>(event.mouseButton.button)
                                     : TouchPointer(event.touch.finger);
        lastPointer = id;
        lastPos = isMouse ? sf::Vector2f(static_cast<float>(event.mouseButton.x),
                                         static_cast<float>(event.mouseButton.y))
                          : sf::Vector2f(static_cast<float>(event.touch.x),
                                         static_cast<float>(event.touch.y));
        // All mouse buttons share one position, while each finger has its own. A lifted finger's
        // position is forgotten, so its next touch does not start from the old place.
        if (isMouse)
            mousePos = lastPos;
        else if (event.type == sf::Event::TouchBegan)
            fingerPos[id] = lastPos;
        else
            fingerPos.erase(id);
        if (event.type == sf::Event::MouseButtonPressed || event.type == sf::Event::TouchBegan) {
            root.PressPointer(id, lastPos);
            // Reached only when PressPointer did not throw. A refused press stays out of the set,
            // and later motion of that pointer is a plain move.
            pressedPointers.insert(id);
        } else {
            // The table lays out what the release changed itself.
            root.ReleasePointer(id, lastPos);
            // If ReleasePointer throws cancel_pointer, the handler in HandleEvent erases the id
            // instead.
            pressedPointers.erase(id);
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
        // The next motion then starts from noPos and not from where the mouse left, and
        // UpdateCursor does nothing until a position is known.
        lastPos = noPos;
        mousePos = noPos;
        return true;
    case sf::Event::TouchMoved: {
        const PointerId id = TouchPointer(event.touch.finger);
        const sf::Vector2f to(static_cast<float>(event.touch.x), static_cast<float>(event.touch.y));
        const auto known = fingerPos.find(id);
        const sf::Vector2f from = known != fingerPos.end() ? known->second : noPos;
        lastPointer = id;
        // Stored before the root is called, so the finger's next motion starts here even if this
        // one is refused.
        fingerPos[id] = to;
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

// Picks the one pointer that a mouse motion belongs to: a pressed button drags, otherwise pointer
// 0 moves. Leaving the window is a motion to noPos that also clears the pressed buttons.
void EventTranslator::MouseMotion(const sf::Vector2f& to, bool isLeaving, Box& root)
{
    // A second leave in a row also ends here, because mousePos is already noPos.
    if (to == mousePos)
        return;
    bool wasLeftDown = false;
    bool isDragging = false;
    // The body sees 4, 3, 2, 1, 0, since the test compares before it decrements. With buttons 0
    // and 2 both down the loop stops at 2, so the motion drags pointer 2.
    for (PointerId id = 5; id-- > 0;) {
        lastPointer = id;
        if (!pressedPointers.count(id))
            continue;
        if (!isLeaving) {
            isDragging = true;
            break;
        }
        // When leaving, the loop runs through all five buttons. Only button 0 is remembered, to
        // choose between drag and move below.
        pressedPointers.erase(id);
        if (id == 0)
            wasLeftDown = true;
    }
    const sf::Vector2f from = mousePos;
    mousePos = to;
    if (isDragging) {
        root.DragPointer(lastPointer, from, to);
    } else {
        lastPointer = 0;
        // A mouse leaving with the left button down ends that drag at noPos.
        if (wasLeftDown)
            root.DragPointer(0, from, to);
        else
            root.MovePointer(0, from, to);
    }
    lastPos = to;
}

void EventTranslator::KeyPressed(const sf::Event::KeyEvent& key, WindowCommands& commands)
{
    // The letters typed come as text; Enter and Esc end the typing.
    if (commands.IsTyping()) {
        if (key.code == sf::Keyboard::Escape)
            commands.EndTyping(false);
        else if (key.code == sf::Keyboard::Enter && !key.alt)
            commands.EndTyping(true);
        // While typing, every other key stops here, so neither Ctrl+Z nor Alt+Enter acts as a
        // command.
        return;
    }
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
        // The order of these tests does not matter, because no key press satisfies two of them. A
        // combination that fits none, such as Ctrl+C, is only logged.
        if (IsUndoKey(key)) {
            commands.Undo();
            break;
        }
        if (IsRedoKey(key)) {
            commands.Redo();
            break;
        }
        if (IsNewEveningKey(key)) {
            commands.NewEvening();
            break;
        }
        if (IsPlainKey(key, sf::Keyboard::A)) {
            commands.ToggleAnalysis();
            break;
        }
        if (IsPlainKey(key, sf::Keyboard::C)) {
            commands.Claim();
            break;
        }
        if (IsPlainKey(key, sf::Keyboard::H)) {
            commands.TogglePrivateHands();
            break;
        }
        if (IsPlainKey(key, sf::Keyboard::P)) {
            commands.PrintHandRecords();
            break;
        }
        // Held keys: the key's repeats while held change nothing.
        if (IsPlainKey(key, sf::Keyboard::B)) {
            commands.HoldAuction(true);
            break;
        }
        if (IsPlainKey(key, sf::Keyboard::L)) {
            commands.HoldLastTrick(true);
            break;
        }
        LogLine("event.key.code=" + std::to_string(static_cast<int>(key.code)));
        break;
    }
}

// Does not ask IsTyping, so a B typed into a name still gives HoldAuction(false) without a true
// before it. Implementations must accept that.
void EventTranslator::KeyReleased(const sf::Event::KeyEvent& key, WindowCommands& commands)
{
    // Let go whatever else is down with it: a modifier pressed while holding
    // must not leave the auction or the trick up.
    if (key.code == sf::Keyboard::B)
        commands.HoldAuction(false);
    else if (key.code == sf::Keyboard::L)
        commands.HoldLastTrick(false);
}

void EventTranslator::UpdateCursor(Box& root, WindowCommands& commands)
{
    // True after the mouse has left or just entered, when there is no point to look under.
    if (lastPos == noPos)
        return;
    sf::Vector2f local;
    // When no item lies under the position, the cursor stays as it was.
    if (const Box* item = root.FindItem(lastPos, local, nullptr))
        commands.ApplyCursor(item->GetCursor(lastPointer, local));
}
