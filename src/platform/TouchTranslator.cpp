/*
 * Turns raw touch records into numbered finger events. Translate looks a record up by device and
 * touch id in the shared touch list, updates that list and returns at most one event. Records of
 * devices outside the last set given to SetTouchScreens are dropped, so that call must come before
 * any touch counts. Touches that emulate the pointer also leave expected mouse events in a second
 * list, which IsEmulatedMouse uses up and EndPoll ages out.
 */
#include "platform/TouchTranslator.h"

#include "core/Assert.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// The pixel a window coordinate lies in, as the server rounds pointer
// positions (down), kept inside the range of int.
int Pixel(double v)
{
    // The test is negated so that NaN lands here too, since every comparison with NaN is false;
    // casting NaN or an out-of-range double to int is undefined.
    if (!(v > INT_MIN))
        return INT_MIN;
    if (!(v < INT_MAX))
        return INT_MAX;
    // A bare cast would round towards zero: -0.5 must give pixel -1, not 0.
    return static_cast<int>(std::floor(v));
}

// Mouse events the server has been seen to report one pixel apart from the
// touch, from rounding the same position.
bool IsNear(sf::Vector2i a, sf::Vector2i b)
{
    // The subtraction is done in long, so extreme pixels such as INT_MIN and INT_MAX do not
    // overflow an int.
    return std::abs(static_cast<long>(a.x) - b.x) <= 1 &&
           std::abs(static_cast<long>(a.y) - b.y) <= 1;
}

} // namespace

sf::Event FingerEvent::ToEvent() const
{
    // The conditional below would turn a Cancelled event into TouchEnded, that is, into a real
    // lift.
    VB_ASSERT(type != Cancelled);
    sf::Event event;
    event.type = type == Began   ? sf::Event::TouchBegan
                 : type == Moved ? sf::Event::TouchMoved
                                 : sf::Event::TouchEnded;
    event.touch.finger = finger;
    event.touch.x = position.x;
    event.touch.y = position.y;
    return event;
}

bool operator==(const FingerEvent& a, const FingerEvent& b)
{
    return a.type == b.type && a.finger == b.finger && a.position == b.position;
}

std::vector<FingerEvent> TouchTranslator::SetTouchScreens(const std::set<int>& devices)
{
    screens = devices;
    std::vector<FingerEvent> out;
    for (auto t = touches.begin(); t != touches.end();) {
        if (screens.count(t->device)) {
            ++t;
            continue;
        }
        // A touch cancelled earlier has already been reported, so it is dropped without a second
        // event.
        if (!t->isCancelled)
            out.push_back({FingerEvent::Cancelled, t->finger, t->position});
        t = touches.erase(t);
    }
    return out;
}

std::vector<FingerEvent> TouchTranslator::Translate(const TouchRecord& record)
{
    std::vector<FingerEvent> out;
    if (!screens.count(record.device))
        return out;
    const sf::Vector2i position(Pixel(record.x), Pixel(record.y));
    // This points into the touch vector, so it must not be used after a push_back or erase.
    Touch* touch = Find(record.device, record.touch);
    switch (record.type) {
    case TouchRecord::Begin:
        if (touch)
            break;
        // The finger number is worked out before the touch joins the list, so the new touch does
        // not count itself. With fingers 0 and 2 under way it gets 1.
        touches.push_back({record.device, record.touch, LowestFreeFinger(), position, false});
        out.push_back({FingerEvent::Began, touches.back().finger, position});
        if (record.emulatesPointer) {
            Imply(sf::Event::MouseMoved, position);
            Imply(sf::Event::MouseButtonPressed, position);
        }
        break;
    case TouchRecord::Update:
        if (!touch || touch->isCancelled)
            break;
        // This comes before the pixel check, because a mouse move is expected even from an update
        // that stays within the same pixel and yields no Moved.
        if (record.emulatesPointer)
            Imply(sf::Event::MouseMoved, position);
        if (position != touch->position) {
            touch->position = position;
            out.push_back({FingerEvent::Moved, touch->finger, position});
        }
        break;
    case TouchRecord::End:
        if (!touch)
            break;
        if (!touch->isCancelled) {
            // The lift carries the record's own position, which may differ from the last Moved.
            out.push_back({FingerEvent::Ended, touch->finger, position});
            if (record.emulatesPointer) {
                Imply(sf::Event::MouseMoved, position);
                Imply(sf::Event::MouseButtonReleased, position);
            }
        }
        // The pointer's distance from data() is the index to erase. Cancelled touches leave the
        // list here too, silently.
        touches.erase(touches.begin() + (touch - touches.data()));
        break;
    }
    return out;
}

std::vector<FingerEvent> TouchTranslator::CancelAll(bool endsWillCome)
{
    std::vector<FingerEvent> out;
    for (Touch& t : touches) {
        if (!t.isCancelled)
            out.push_back({FingerEvent::Cancelled, t.finger, t.position});
        t.isCancelled = true;
    }
    if (!endsWillCome)
        touches.clear();
    return out;
}

bool TouchTranslator::IsEmulatedMouse(const sf::Event& event)
{
    sf::Vector2i position;
    switch (event.type) {
    case sf::Event::MouseMoved:
        position = {event.mouseMove.x, event.mouseMove.y};
        break;
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased:
        if (event.mouseButton.button != sf::Mouse::Left)
            return false;
        position = {event.mouseButton.x, event.mouseButton.y};
        break;
    default:
        return false;
    }
    const auto match = std::find_if(implied.begin(), implied.end(), [&](const ImpliedMouse& m) {
        return m.type == event.type && IsNear(m.position, position);
    });
    if (match == implied.end())
        return false;
    // Each expected event is spent on one mouse event, so a second click at the same place counts
    // as real.
    implied.erase(match);
    return true;
}

void TouchTranslator::EndPoll()
{
    // An entry made during a poll reaches 1 at that poll's end and stays, then 2 at the next one's
    // end and goes.
    for (ImpliedMouse& m : implied)
        ++m.polls;
    implied.erase(std::remove_if(implied.begin(), implied.end(),
                                 [](const ImpliedMouse& m) { return m.polls >= 2; }),
                  implied.end());
}

unsigned TouchTranslator::ActiveTouches() const
{
    return static_cast<unsigned>(std::count_if(touches.begin(), touches.end(),
                                               [](const Touch& t) { return !t.isCancelled; }));
}

TouchTranslator::Touch* TouchTranslator::Find(int device, unsigned touch)
{
    for (Touch& t : touches)
        if (t.device == device && t.touch == touch)
            return &t;
    return nullptr;
}

// Cancelled touches still in the list do not hold their number, so a new touch may reuse it before
// the old one's End arrives.
unsigned TouchTranslator::LowestFreeFinger() const
{
    for (unsigned finger = 0;; ++finger) {
        const bool isTaken = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) {
            return !t.isCancelled && t.finger == finger;
        });
        if (!isTaken)
            return finger;
    }
}

void TouchTranslator::Imply(sf::Event::EventType type, sf::Vector2i position)
{
    implied.push_back({type, position, 0});
}
