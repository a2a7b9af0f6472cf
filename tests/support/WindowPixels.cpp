/*
 * Copies a window's contents from the X server into an image, over a connection opened and closed
 * within the one call, widening or narrowing each colour channel to 8 bits by the masks that come
 * with the pixels.
 */
#include "support/WindowPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The 8-bit channel of `pixel` under `mask` (a run of set bits).
sf::Uint8 Channel(unsigned long pixel, unsigned long mask)
{
    // With no bit set, the search below would never find the lowest one.
    if (mask == 0)
        return 0;
    int shift = 0;
    while ((mask >> shift & 1) == 0)
        ++shift;
    const unsigned long top = mask >> shift;
    // Dividing by the channel's largest value makes a full channel 255 at any width: under mask
    // 0xF800 top is 31, so a field of 16 gives 16 * 255 / 31 = 131.
    return static_cast<sf::Uint8>(((pixel & mask) >> shift) * 255 / top);
}

} // namespace

sf::Image ReadWindowPixels(sf::WindowHandle window, sf::Vector2u size)
{
    sf::Image image;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return image;
    XImage* read = XGetImage(display, window, 0, 0, size.x, size.y, AllPlanes, ZPixmap);
    if (read != nullptr) {
        image.create(size.x, size.y);
        for (unsigned y = 0; y < size.y; ++y)
            for (unsigned x = 0; x < size.x; ++x) {
                const unsigned long pixel = XGetPixel(read, static_cast<int>(x), static_cast<int>(y));
                image.setPixel(x, y,
                               sf::Color(Channel(pixel, read->red_mask), Channel(pixel, read->green_mask),
                                         Channel(pixel, read->blue_mask)));
            }
        // The XImage belongs to the caller, so it is freed here, once its pixels are copied.
        XDestroyImage(read);
    }
    XCloseDisplay(display);
    return image;
}
