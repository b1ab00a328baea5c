// close_window PID [SECONDS]
// Waits until process PID has a mapped top-level window on $DISPLAY that takes part in the
// WM_DELETE_WINDOW protocol, prints its id and title, and asks it to close exactly as a window
// manager would when the user clicks the close button. A bare X server has no window manager,
// so nothing else would deliver that request.
// Exit status: 0 when the request was sent, 1 when no such window appeared in time, 2 when the
// arguments or the display are unusable.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// Returns the first item of a 32-bit CARDINAL property, or `missing` when the property is absent
// or has another type or format.
long CardinalProperty(Display *dpy, Window w, Atom property, long missing)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    long value = missing;
    // The call also reports Success for an absent property or one of another type, with no items,
    // hence the checks on format and count. Xlib hands 32-bit items over as an array of long,
    // eight bytes each on 64-bit Linux, so the data is read as unsigned long and not as a 32-bit
    // integer.
    if (XGetWindowProperty(dpy, w, property, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success
        && data && format == 32 && count == 1)
        value = static_cast<long>(*reinterpret_cast<unsigned long *>(data));
    // Xlib can allocate a buffer even when there are no items, so it is released whether or not a
    // value was taken.
    if (data)
        XFree(data);
    return value;
}

// The length is counted in 32-bit units, so 1024 asks for up to 4096 bytes and a longer title is
// cut. A window without the property gives an empty string.
std::string Title(Display *dpy, Window w, Atom netWmName, Atom utf8)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    std::string title;
    if (XGetWindowProperty(dpy, w, netWmName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success
        && data && format == 8)
        title.assign(reinterpret_cast<char *>(data), count);
    if (data)
        XFree(data);
    return title;
}

// A zero result means the window has no WM_PROTOCOLS list, and then there is nothing to free.
bool TakesDeleteRequests(Display *dpy, Window w, Atom deleteWindow)
{
    Atom *protocols = nullptr;
    int count = 0;
    bool found = false;
    if (XGetWMProtocols(dpy, w, &protocols, &count)) {
        for (int i = 0; i < count; ++i)
            found = found || protocols[i] == deleteWindow;
        XFree(protocols);
    }
    return found;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: close_window PID [SECONDS]\n");
        return 2;
    }
    const long pid = std::strtol(argv[1], nullptr, 10);
    const double seconds = argc == 3 ? std::strtod(argv[2], nullptr) : 20.0;
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "close_window: cannot open the display\n");
        return 2;
    }
    const Atom netWmPid = XInternAtom(dpy, "_NET_WM_PID", False);
    const Atom netWmName = XInternAtom(dpy, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    const Atom protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(dpy, "WM_DELETE_WINDOW", False);

    // A steady clock keeps the deadline in place when the system time is changed. The cast is
    // needed because fractional seconds do not convert implicitly to the clock's whole ticks. With
    // SECONDS at 0 the loop below ends before its first look.
    const auto deadline = std::chrono::steady_clock::now()
        + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
              std::chrono::duration<double>(seconds));
    while (std::chrono::steady_clock::now() < deadline) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        Window target = 0;
        // The tree is read anew on each pass, since the window may appear long after the process
        // starts. Direct children of the root are enough: without a window manager no frame window
        // is put around a top-level window.
        if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count && !target; ++i) {
                XWindowAttributes attributes;
                // Being viewable is required because a process may also own unmapped windows that
                // no user could close. A window without a process id yields -1 and so does not
                // match a real PID.
                if (XGetWindowAttributes(dpy, children[i], &attributes)
                    && attributes.map_state == IsViewable
                    && CardinalProperty(dpy, children[i], netWmPid, -1) == pid
                    && TakesDeleteRequests(dpy, children[i], deleteWindow))
                    target = children[i];
            }
            if (children)
                XFree(children);
        }
        if (target) {
            std::printf("window 0x%lx \"%s\"\n", target, Title(dpy, target, netWmName, utf8).c_str());
            // Format 32 selects the data.l members: the first names the protocol, the second
            // carries the time stamp, and the rest stay zero.
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = target;
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(deleteWindow);
            event.xclient.data.l[1] = CurrentTime;
            // With an empty event mask the server delivers the event to the client that created
            // the window, whatever events that client selected.
            XSendEvent(dpy, target, False, NoEventMask, &event);
            // Sending only queues the request; this pushes it out and waits until the server has
            // processed it before the connection is closed.
            XSync(dpy, False);
            XCloseDisplay(dpy);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::fprintf(stderr, "close_window: no window of process %ld appeared within %.0f s\n", pid, seconds);
    XCloseDisplay(dpy);
    return 1;
}
