#pragma once
// Process-wide constants, the drawn symbol tables and the two gesture
// exceptions. Seats and suits are named in model/Names.h.

#include "core/Assert.h"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Positions in pixels. noPos is the smallest positive normalised float in
// both components: "no position" or "outside", distinct from the real (0, 0).
extern const sf::Vector2f zero2f;
extern const sf::Vector2f one2f;
extern const sf::Vector2f noPos;

extern const std::vector<std::string> valueNames;     // "2" ... "10", "J", "Q", "K", "A"
extern const std::vector<char16_t> suitSymbols;       // club, diamond, heart, spade
extern const std::vector<char16_t> arrowSymbols;      // up, right, down, left, up-down, left-right
extern const std::string windowTitle;

// Pointer identifiers: mouse buttons 0 to 4, touch finger f is touchPointerBase - f.
using PointerId = std::uint32_t;
constexpr PointerId touchPointerBase = 0x7ffffffe;
constexpr PointerId noPointer = 0x7fffffff;

// Thrown by a box that refuses or aborts the gesture of the pointer being handled.
class cancel_pointer : public std::runtime_error {
public:
    explicit cancel_pointer(const std::string& message) : std::runtime_error(message) {}
};

// Thrown by a control whose change needs its ancestors laid out again. A
// non-empty `cancel` message asks the catcher to cancel the gesture afterwards.
class reset_region : public std::runtime_error {
public:
    explicit reset_region(const std::string& message) : std::runtime_error(message), cancel("") {}
    void SetCancel(const std::string& message) { cancel = cancel_pointer(message); }

    cancel_pointer cancel;
};
