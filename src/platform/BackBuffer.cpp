#include "platform/BackBuffer.h"

#include <GL/glx.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);

// Whether `list`, a space-separated list of extension names, holds `name`
// as a whole word.
bool ListsExtension(const char* list, const char* name)
{
    if (list == nullptr)
        return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends)
            return true;
    }
    return false;
}

// The screen the current context was made for (the display's default one
// when the server cannot tell).
int ContextScreen(Display* display)
{
    int screen = 0;
    if (glXQueryContext(display, glXGetCurrentContext(), GLX_SCREEN, &screen) == Success)
        return screen;
    return DefaultScreen(display);
}

// The copy function for the current context's display and screen, nullptr
// when they lack it. The answer for the last display and screen asked is kept.
CopySubBuffer FindCopy(Display* display)
{
    static std::mutex lock;
    static Display* checkedDisplay = nullptr;
    static int checkedScreen = -1;
    static CopySubBuffer checkedCopy = nullptr;
    const int screen = ContextScreen(display);
    const std::lock_guard<std::mutex> held(lock);
    if (display != checkedDisplay || screen != checkedScreen) {
        checkedDisplay = display;
        checkedScreen = screen;
        checkedCopy = nullptr;
        if (ListsExtension(glXQueryExtensionsString(display, screen), "GLX_MESA_copy_sub_buffer"))
            checkedCopy = reinterpret_cast<CopySubBuffer>(glXGetProcAddressARB(
                reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
    }
    return checkedCopy;
}

} // namespace

bool CanShowBackBufferAreas()
{
    Display* display = glXGetCurrentDisplay();
    if (display == nullptr || glXGetCurrentDrawable() == None)
        return false;
    return FindCopy(display) != nullptr;
}

bool ShowBackBufferAreas(const std::vector<WindowArea>& areas, unsigned height)
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (display == nullptr || drawable == None)
        return false;
    const CopySubBuffer copy = FindCopy(display);
    if (copy == nullptr)
        return false;
    const int rows = static_cast<int>(height);
    for (const WindowArea& area : areas) {
        const int top = std::max(area.top, 0);
        const int bottom = std::min(area.top + area.height, rows);
        const int left = std::max(area.left, 0);
        const int right = area.left + area.width;
        if (bottom <= top || right <= left)
            continue;
        // GLX counts rows from the bottom of the window. The copy flushes
        // the context's drawing first.
        copy(display, drawable, left, rows - bottom, right - left, bottom - top);
    }
    // On the screen when this returns.
    XSync(display, False);
    return true;
}
