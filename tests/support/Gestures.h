#pragma once
// Checks shared by the tests of clickable widgets.

#include "box/Box.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Runs every gesture a pointer can make on `box` while it may not be used:
// a hover in, a press, a drag, a release inside and one at noPos, a cancel.
// Before each, `prepare` runs (for example to highlight the widget); the
// press, drag and releases must be refused with "not selectable in
// <owner>::PressPointer()" and so on; after each, `check` runs with the
// gesture's name, to look at what the widget shows.
// (Header only: it uses GoogleTest, which the tools do not link.)
inline void ExpectEveryGestureRefused(Box& box, const std::string& owner,
                                      const std::function<void()>& prepare,
                                      const std::function<void(const std::string& gesture)>& check)
{
    const sf::Vector2f at(5.f, 5.f);
    const struct {
        const char* gesture;
        std::function<void()> run;
        const char* operation; // the refusing operation, or none
    } cases[] = {
        {"move", [&] { box.MovePointer(0, noPos, at); }, nullptr},
        {"press", [&] { box.PressPointer(0, at); }, "PressPointer"},
        {"drag", [&] { box.DragPointer(0, at, at + sf::Vector2f(1.f, 1.f)); }, "DragPointer"},
        {"release", [&] { box.ReleasePointer(0, at); }, "ReleasePointer"},
        {"release outside", [&] { box.ReleasePointer(0, noPos); }, "ReleasePointer"},
        {"cancel", [&] { box.CancelPointer(0); }, nullptr},
    };
    for (const auto& c : cases) {
        prepare();
        if (c.operation) {
            try {
                c.run();
                ADD_FAILURE() << c.gesture << " was not refused";
            } catch (const cancel_pointer& e) {
                EXPECT_EQ(e.what(), "not selectable in " + owner + "::" + c.operation + "()")
                    << c.gesture;
            }
        } else {
            c.run();
        }
        check(c.gesture);
    }
}
