#pragma once
// Window events turned into pointer calls on the root box and window commands.

#include "box/Box.h"

#include <SFML/Window/Cursor.hpp>
#include <SFML/Window/Event.hpp>

#include <map>
#include <set>

// What translated window events act on besides the root box. The client
// implements it; tests substitute their own.
class WindowCommands {
public:
    virtual ~WindowCommands() = default;
    virtual void CheckTree() = 0;
    virtual void CloseWindow() = 0;
    // The window's client area changed: set the view and lay the root out.
    virtual void WindowResized(unsigned width, unsigned height) = 0;
    virtual void ToggleFullscreen() = 0;
    virtual void ResetToDefaults() = 0;
    virtual void NextHand() = 0;
    // Ctrl+Z; Ctrl+Y or Ctrl+Shift+Z.
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    // Ctrl+N: the evening is put away and a fresh one begins.
    virtual void NewEvening() = 0;
    // A: the analysis of the last deal shown or hidden.
    virtual void ToggleAnalysis() = 0;
    // C: the declaring side claims the tricks left (or accepts a doubtful claim).
    virtual void Claim() = 0;
    // H: private hands or the open table.
    virtual void TogglePrivateHands() = 0;
    // B held down / let go: the auction shown during the play while held.
    virtual void HoldAuction(bool isHeld) = 0;
    // L held down / let go: the last completed trick shown while held.
    virtual void HoldLastTrick(bool isHeld) = 0;
    // P: the evening's hand records written as a PDF beside the evening file.
    virtual void PrintHandRecords() {}
    virtual void ApplyCursor(sf::Cursor::Type type) = 0;
    // While the players type a name, keys are no commands: Enter keeps the
    // name (EndTyping(true)), Esc leaves it as it was (false).
    virtual bool IsTyping() const { return false; }
    virtual void EndTyping(bool /*keep*/) {}
};

// Turns window events into pointer calls on the root box and window commands.
// Mouse buttons are pointers 0 to 4, touch finger f is touchPointerBase - f.
// Every pointer has a gesture of its own: one pointer's release, refusal or
// cancel ends no other pointer's gesture, unless the box that pointer holds
// left the tree during the event.
class EventTranslator {
public:
    // Handles one event: a refused gesture (cancel_pointer) is logged and
    // dropped here; any other exception propagates. Afterwards the gestures
    // whose box is gone from the tree end as cancels.
    void HandleEvent(const sf::Event& event, Box& root, WindowCommands& commands);
    // Ends the gesture of `finger` without a release: the window system took
    // the touch away (a device removed, the focus lost).
    void CancelTouch(unsigned finger, Box& root);
    // Forgets the gestures whose boxes a change outside the events (a
    // robot's step) took out of the tree.
    void DropVanishedGestures(Box& root);

    PointerId lastPointer = noPointer;
    sf::Vector2f lastPos = noPos;
    std::set<PointerId> pressedPointers; // down, as far as the root accepted the press
    // Where the mouse and each finger were last seen: a pointer's motion
    // starts there, not at another pointer's position.
    sf::Vector2f mousePos = noPos;
    std::map<PointerId, sf::Vector2f> fingerPos;

private:
    // Returns false when the event must not update the cursor.
    bool Dispatch(const sf::Event& event, Box& root, WindowCommands& commands);
    void MouseMotion(const sf::Vector2f& to, bool isLeaving, Box& root);
    void KeyPressed(const sf::Event::KeyEvent& key, WindowCommands& commands);
    // Lets go of what a held key shows (B, L); other keys do nothing.
    void KeyReleased(const sf::Event::KeyEvent& key, WindowCommands& commands);
    void UpdateCursor(Box& root, WindowCommands& commands);
};
