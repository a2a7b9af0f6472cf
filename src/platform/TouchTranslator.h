#pragma once
// Touches as the window system reports them, turned into the program's touch
// events: a finger number for each touch, window pixels, and cancels. No
// window system is needed here; platform/TouchInput reads the records from X.

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Event.hpp>

#include <set>
#include <vector>

// The fields of one XInput 2 touch event (TouchBegin, TouchUpdate, TouchEnd)
// that the program reads.
struct TouchRecord {
    enum Type { Begin, Update, End };

    Type type;
    int device;     // the touch device (the event's source id)
    unsigned touch; // the touch id (the event's detail), unique on its device while it lasts
    double x;       // window coordinates (event_x, event_y)
    double y;
    // The server also moves the pointer and presses button 1 with this touch
    // (the TouchEmulatingPointer flag).
    bool emulatesPointer;
};

// One finger event for the program.
struct FingerEvent {
    enum Type { Began, Moved, Ended, Cancelled };

    Type type;
    unsigned finger;
    sf::Vector2i position; // window pixels; for Cancelled the last one known

    // The window event of Began, Moved and Ended; Cancelled has none.
    sf::Event ToEvent() const;
};

bool operator==(const FingerEvent& a, const FingerEvent& b);

// Keeps track of the touches under way.
//
// Finger numbers: a touch keeps the number it began with until it ends or is
// cancelled; a new touch takes the lowest number no touch under way has.
//
//   record / call      | touch under way                    | cancelled touch  | unknown touch
//   -------------------+------------------------------------+------------------+--------------
//   Begin              | (a repeat: ignored)                | ignored          | Began
//   Update             | Moved, if the pixel changed        | ignored          | ignored
//   End                | Ended, the number is free          | forgotten        | ignored
//   CancelAll          | Cancelled, the number is free      | -                | -
//   device gone        | Cancelled, forgotten               | forgotten        | -
//
// Records of devices that are not touch screens are ignored: a touchpad's
// touches follow the pointer, not the places touched.
class TouchTranslator {
public:
    // The touch screens now. The touches of a device that left the set are
    // cancelled (it was unplugged or disabled).
    std::vector<FingerEvent> SetTouchScreens(const std::set<int>& devices);
    std::vector<FingerEvent> Translate(const TouchRecord& record);
    // Cancels every touch under way (the window lost the focus, or was made
    // anew). Their later records are ignored until their End; with
    // `endsWillCome` false they are forgotten at once.
    std::vector<FingerEvent> CancelAll(bool endsWillCome);

    // Pointer emulation: the server may also turn a touch into mouse motion
    // and button 1 (left) at the same place. Such an event must not act a
    // second time, so each touch that emulates the pointer leaves the mouse
    // events it implies here, and a matching mouse event (same kind, within
    // one pixel) is recognised once and used up. A real mouse elsewhere, or
    // with other buttons, is never matched.
    bool IsEmulatedMouse(const sf::Event& event);
    // One poll of the window system is over. The mouse events a touch
    // implied are kept for the rest of the poll in which it arrived and the
    // whole next one (the two connections are read one after the other), then
    // given up: the server gives touch events and emulated pointer events to
    // different windows' clients, so usually none come at all.
    void EndPoll();

    // Touches under way, cancelled ones not counted.
    unsigned ActiveTouches() const;

private:
    struct Touch {
        int device;
        unsigned touch;
        unsigned finger;
        sf::Vector2i position;
        bool isCancelled;
    };
    struct ImpliedMouse {
        sf::Event::EventType type;
        sf::Vector2i position;
        unsigned polls; // polls ended since it was implied
    };

    Touch* Find(int device, unsigned touch);
    unsigned LowestFreeFinger() const;
    void Imply(sf::Event::EventType type, sf::Vector2i position);

    std::set<int> screens;
    std::vector<Touch> touches;
    std::vector<ImpliedMouse> implied;
};
