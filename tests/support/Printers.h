#pragma once
// GoogleTest printers, so a failed comparison shows numbers rather than bytes.

#include "box/Box.h"

#include <ostream>

namespace sf {

inline void PrintTo(const Vector2f& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ")";
}

inline void PrintTo(const FloatRect& r, std::ostream* os)
{
    *os << "{" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << "}";
}

} // namespace sf

inline void PrintTo(const Region& r, std::ostream* os)
{
    *os << "Region{";
    sf::PrintTo(r.border, os);
    *os << ", angle " << r.angle << ", align " << r.align << "}";
}
