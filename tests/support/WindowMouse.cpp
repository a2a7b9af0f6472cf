/*
 * Builds a core X11 button press by hand and sends it straight to one window, over a connection
 * that lives only for the call.
 */
#include "support/WindowMouse.h"

#include <X11/Xlib.h>

bool SendMousePress(sf::WindowHandle window, sf::Mouse::Button button, sf::Vector2i at)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XEvent event{};
    event.xbutton.type = ButtonPress;
    event.xbutton.display = display;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(display);
    event.xbutton.x = at.x;
    event.xbutton.y = at.y;
    // Anything but right or middle goes out as Button1, side buttons included.
    event.xbutton.button = button == sf::Mouse::Right    ? Button3
                           : button == sf::Mouse::Middle ? Button2
                                                         : Button1;
    event.xbutton.same_screen = True;
    XSendEvent(display, window, False, ButtonPressMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}
