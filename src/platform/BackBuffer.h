#pragma once
// Showing parts of a window's back buffer without a swap. Mesa's
// GLX_MESA_copy_sub_buffer copies a rectangle of the back buffer to the
// window and leaves the back buffer as it was; a program that never swaps
// can keep its picture there between frames and, after painting a few areas
// of it, show those areas alone.
//
// Both functions act on the OpenGL context current on the calling thread:
// the window's, made current by the caller (sf::Window::setActive).

#include <vector>

// A rectangle of window pixels, rows counted from the top.
struct WindowArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Whether the current context draws into a window whose display offers the
// copy (the extension looked up once per display and screen).
bool CanShowBackBufferAreas();

// Copies `areas` (clipped to a window `height` pixels high) of the current
// context's back buffer to its window, and waits until the display has made
// the copies.
// False, copying nothing, when there is no current window or its display
// lacks the copy.
bool ShowBackBufferAreas(const std::vector<WindowArea>& areas, unsigned height);
