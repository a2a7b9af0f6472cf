/*
 * Reads finger touches over an X connection of its own and turns them into finger events.
 * XInputConnection lists the touch screens, selects touch events on a window and reads them as
 * records; TouchInput passes the records through its translator and logs what changes. Start has
 * to supply a connection before Poll can read anything. Each Poll first follows a new window
 * handle and changed devices, then translates the records, so cancelled touches come out ahead of
 * new ones.
 */
#include "platform/TouchInput.h"

#include "core/Assert.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <set>

namespace {

// Xlib reports a failed request to one process-wide handler whose default
// ends the process. While the touch connection makes a request that may fail
// (another client already takes the window's touch events, the window is
// gone), its errors are caught here; other connections' errors go on to the
// handler that was set before.
Display* trappedDisplay = nullptr;
// The code of the latest error caught, 0 while there is none.
int trappedError = 0;
XErrorHandler previousHandler = nullptr;

// Runs inside Xlib, where an error handler must make no requests on the display, so it only stores
// the code for Finish to return.
int TrapError(Display* display, XErrorEvent* error)
{
    if (display == trappedDisplay) {
        trappedError = error->error_code;
        return 0;
    }
    return previousHandler ? previousHandler(display, error) : 0;
}

// Catches the errors of one display from construction to destruction. Its state is shared by the
// whole file, so two traps must not be alive at once: the second would save TrapError itself as
// the previous handler, and an error of another connection would then call it without end.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display)
    {
        trappedDisplay = display;
        trappedError = 0;
        previousHandler = XSetErrorHandler(TrapError);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    ~ErrorTrap()
    {
        XSetErrorHandler(previousHandler);
        trappedDisplay = nullptr;
    }
    // Waits until the server has answered every request made so far; returns
    // the error code of a failed one, or 0.
    int Finish()
    {
        // Xlib buffers requests and errors arrive later; without this round trip a refusal could
        // come after the trap is gone. False keeps the events already queued, so Read still gets
        // them.
        XSync(trappedDisplay, False);
        return trappedError;
    }
};

// Owns its display connection. A constructor that stops early leaves isAvailable false and the
// reason in description. TouchScreens, Select and Read use display without a check, so they may be
// called only when IsAvailable is true.
class XInputConnection : public TouchConnection {
public:
    XInputConnection()
    {
        display = XOpenDisplay(nullptr);
        if (!display) {
            description = "no connection to the display";
            return;
        }
        const std::string name = DisplayString(display);
        int firstEvent = 0;
        int firstError = 0;
        // Read recognises this extension's events by opcode; the two other numbers are required by
        // the call and not used.
        if (!XQueryExtension(display, "XInputExtension", &opcode, &firstEvent, &firstError)) {
            description = "no XInput on " + name;
            return;
        }
        // The version asked for is the one whose events this connection
        // understands; the server answers with the lower of it and its own.
        int major = 2;
        int minor = 2;
        const Status status = XIQueryVersion(display, &major, &minor);
        const std::string version = std::to_string(major) + "." + std::to_string(minor);
        if (status != Success) {
            description = "no XInput 2 on " + name;
            return;
        }
        // Touch events came with XInput 2.2, so an agreed 2.0 or 2.1 is no use here.
        if (major < 2 || (major == 2 && minor < 2)) {
            description = "no XInput 2.2 on " + name + ", only " + version;
            return;
        }
        description = "XInput " + version + " on " + name;
        // Devices plugged in, removed, enabled or changed.
        unsigned char bits[XIMaskLen(XI_HierarchyChanged)] = {};
        // The array is sized for XI_HierarchyChanged, the higher of the two event numbers; adding
        // an event with a higher one means sizing it by that.
        XISetMask(bits, XI_HierarchyChanged);
        XISetMask(bits, XI_DeviceChanged);
        // XInput accepts a selection of hierarchy notices only for XIAllDevices.
        XIEventMask mask{XIAllDevices, static_cast<int>(sizeof bits), bits};
        ErrorTrap trap(display);
        XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
        isAvailable = trap.Finish() == 0;
        if (!isAvailable)
            description += ", which refused device notices";
    }
    XInputConnection(const XInputConnection&) = delete;
    XInputConnection& operator=(const XInputConnection&) = delete;
    ~XInputConnection() override
    {
        if (display)
            XCloseDisplay(display);
    }

    bool IsAvailable() const override { return isAvailable; }
    std::string Describe() const override { return description; }

    std::vector<TouchScreen> TouchScreens() override
    {
        std::vector<TouchScreen> screens;
        int count = 0;
        XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
        for (int i = 0; i < count; ++i) {
            const XIDeviceInfo& device = devices[i];
            // Only devices attached to a master pointer send the events
            // selected for the master devices.
            if (device.use != XISlavePointer || !device.enabled)
                continue;
            for (int k = 0; k < device.num_classes; ++k) {
                const XIAnyClassInfo* info = device.classes[k];
                // Direct touch means a touch acts where it lands, as on a screen; touchpads report
                // dependent touch and are left out. The break keeps a device from being listed
                // twice.
                if (info->type == XITouchClass &&
                    reinterpret_cast<const XITouchClassInfo*>(info)->mode == XIDirectTouch) {
                    screens.push_back({device.deviceid, device.name ? device.name : ""});
                    break;
                }
            }
        }
        XIFreeDeviceInfo(devices);
        return screens;
    }

    bool Select(sf::WindowHandle window) override
    {
        unsigned char bits[XIMaskLen(XI_TouchEnd)] = {};
        // The server accepts the three touch events only when they are selected together.
        XISetMask(bits, XI_TouchBegin);
        XISetMask(bits, XI_TouchUpdate);
        XISetMask(bits, XI_TouchEnd);
        XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
        ErrorTrap trap(display);
        XISelectEvents(display, window, &mask, 1);
        return trap.Finish() == 0;
    }

    // Appends to records without clearing them and does not wait, as it takes an event only while
    // XPending reports one. True means that devices may have changed and the screens should be
    // listed again.
    bool Read(std::vector<TouchRecord>& records) override
    {
        bool isChanged = false;
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            XGenericEventCookie* cookie = &event.xcookie;
            // XGetEventData is tested last, so data is claimed only for this extension's events.
            // Each claim is released by XFreeEventData at the end of the loop; an event skipped
            // here has nothing to release.
            if (cookie->type != GenericEvent || cookie->extension != opcode ||
                !XGetEventData(display, cookie))
                continue;
            switch (cookie->evtype) {
            case XI_TouchBegin:
            case XI_TouchUpdate:
            case XI_TouchEnd: {
                const auto* e = static_cast<const XIDeviceEvent*>(cookie->data);
                const TouchRecord::Type type = cookie->evtype == XI_TouchBegin ? TouchRecord::Begin
                                               : cookie->evtype == XI_TouchUpdate
                                                   ? TouchRecord::Update
                                                   : TouchRecord::End;
                // The events are selected for master devices, so sourceid is what names the
                // physical screen and matches the ids from TouchScreens. detail is the number of
                // the touch, and the position is relative to the window.
                records.push_back({type, e->sourceid, static_cast<unsigned>(e->detail), e->event_x,
                                   e->event_y, (e->flags & XITouchEmulatingPointer) != 0});
                break;
            }
            case XI_HierarchyChanged:
                isChanged = true;
                break;
            case XI_DeviceChanged:
                // A master switching between its mouse and its touch screen
                // changes nothing here; a device's own classes changing may.
                if (static_cast<const XIDeviceChangedEvent*>(cookie->data)->reason ==
                    XIDeviceChange)
                    isChanged = true;
                break;
            default:
                break;
            }
            XFreeEventData(display, cookie);
        }
        return isChanged;
    }

private:
    Display* display = nullptr;
    int opcode = 0;
    bool isAvailable = false;
    std::string description;
};

// Expects at least one screen; both callers deal with an empty list themselves.
std::string ListScreens(const std::vector<TouchScreen>& screens)
{
    std::string list = screens.size() == 1 ? "touch screen " : "touch screens ";
    for (std::size_t k = 0; k < screens.size(); ++k) {
        if (k > 0)
            list += ", ";
        list += screens[k].name + " (device " + std::to_string(screens[k].id) + ")";
    }
    return list;
}

// As sets, two lists compare equal whatever the order or names of their screens.
std::set<int> Ids(const std::vector<TouchScreen>& screens)
{
    std::set<int> ids;
    for (const TouchScreen& s : screens)
        ids.insert(s.id);
    return ids;
}

} // namespace

// Gives an object even when the display or XInput is missing, so the caller must ask IsAvailable,
// as Start does.
std::unique_ptr<TouchConnection> OpenTouchConnection()
{
    return std::make_unique<XInputConnection>();
}

void TouchInput::Start(std::unique_ptr<TouchConnection> newConnection, sf::WindowHandle handle)
{
    connection = std::move(newConnection);
    if (!connection || !connection->IsAvailable()) {
        const std::string what =
            connection ? connection->Describe() : "no connection to the display";
        LogLine("touch: " + what + "; mouse only");
        // Poll takes an empty connection as the sign to return without reading.
        connection.reset();
        return;
    }
    // Start returns no events, so whatever SelectWindow reports as cancelled is dropped.
    std::vector<FingerEvent> none;
    screens = connection->TouchScreens();
    translator.SetTouchScreens(Ids(screens));
    SelectWindow(handle, none);
    std::string line = "touch: " + connection->Describe();
    // SelectWindow does not log a refusal by the first window, so it is told here, within the one
    // line about the start.
    if (!isSelected)
        line += ", but the window refused touch events; mouse only";
    else if (screens.empty())
        line += ", no touch screen; mouse only until one is plugged in";
    else
        line += ", " + ListScreens(screens) + "; each finger is a pointer of its own";
    LogLine(line);
}

std::vector<FingerEvent> TouchInput::Poll(sf::WindowHandle handle)
{
    std::vector<FingerEvent> out;
    translator.EndPoll();
    if (!connection)
        return out;
    // A selection belongs to one window, so a new one must be selected before its touches can be
    // read.
    if (handle != window)
        SelectWindow(handle, out);
    records.clear();
    // The screens are brought up to date before any record is translated, so a finger on a screen
    // just plugged in meets the new list.
    if (connection->Read(records))
        UpdateScreens(out);
    for (const TouchRecord& record : records) {
        const std::vector<FingerEvent> events = translator.Translate(record);
        out.insert(out.end(), events.begin(), events.end());
    }
    return out;
}

std::vector<FingerEvent> TouchInput::CancelAll(const std::string& why)
{
    std::vector<FingerEvent> out = translator.CancelAll(true);
    if (!out.empty())
        LogLine("touch: " + why + ", " + std::to_string(out.size()) + " touches cancelled");
    return out;
}

void TouchInput::UpdateScreens(std::vector<FingerEvent>& out)
{
    std::vector<TouchScreen> now = connection->TouchScreens();
    // A notice may concern another device, such as a keyboard; the screens are then the same and
    // fingers already down are left alone.
    if (Ids(now) == Ids(screens))
        return;
    screens = std::move(now);
    const std::vector<FingerEvent> cancelled = translator.SetTouchScreens(Ids(screens));
    out.insert(out.end(), cancelled.begin(), cancelled.end());
    LogLine("touch: " +
            (screens.empty() ? std::string("no touch screen now") : ListScreens(screens) + " now"));
}

void TouchInput::SelectWindow(sf::WindowHandle handle, std::vector<FingerEvent>& out)
{
    // The old window is gone with the touches on it: their ends never come.
    const std::vector<FingerEvent> cancelled = translator.CancelAll(false);
    if (!cancelled.empty())
        LogLine("touch: the window was made anew, " + std::to_string(cancelled.size()) +
                " touches cancelled");
    out.insert(out.end(), cancelled.begin(), cancelled.end());
    // Must be read before window is overwritten; 0 means that no window has been selected yet.
    const bool isFirst = window == 0;
    window = handle;
    isSelected = connection->Select(handle);
    if (!isSelected && !isFirst)
        LogLine("touch: the new window refused touch events; mouse only");
}
