#pragma once
// The character-size search shared by the text boxes: start from an estimate
// measured at size 30, grow while the text fits, shrink while it overflows.

#include <cmath>

namespace textfit {

// The estimate 30 * ratio truncated, 1 when it is not a positive finite
// number, and at most `upper`.
inline unsigned FirstEstimate(double ratio, double upper)
{
    const double n = 30.0 * ratio;
    if (!std::isfinite(n) || n < 1.0)
        return 1;
    if (n >= upper)
        return static_cast<unsigned>(upper);
    return static_cast<unsigned>(n);
}

// overflowsAt(n) lays the text out at size n and tells whether some measure
// exceeds its limit (a measure equal to its limit fits). Returns the largest
// size below the first overflow, or 1, with the text laid out at it.
// Growing goes on while the text fits, not only while it has room: bounds
// keep the same height over a few sizes, and stopping at the first exact fit
// would end one size lower from below than from above. Without `canGrow` (a
// text that measured nothing would fit at every size) only the shrink runs.
template <typename OverflowsAt>
unsigned GrowAndShrink(unsigned n, bool canGrow, OverflowsAt overflowsAt)
{
    bool overflows = overflowsAt(n);
    while (canGrow && !overflows)
        overflows = overflowsAt(++n);
    while (overflows && n > 1)
        overflows = overflowsAt(--n);
    return n;
}

} // namespace textfit
