// A window of another process for X11 tests. Plain Xlib, so that it behaves like any foreign client.
//
//   kw_x11_helper_window --geometry X,Y,W,H [--colour RRGGBB] [--class NAME] [--name TEXT | --name-hex HEX]
//                        [--name-repeat N] [--wm-name-only] [--pid N | --no-pid] [--override]
//                        [--type normal|dock|desktop]
//
// Prints the window id (decimal) on standard output once the window is mapped and exposed; exits when
// standard input reaches its end or on SIGTERM.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int fail(const char* message)
{
    std::fprintf(stderr, "kw_x11_helper_window: %s\n", message);
    return 2;
}

std::string fromHex(const char* hex)
{
    std::string bytes;
    for (size_t i = 0; hex[i] && hex[i + 1]; i += 2) {
        const char pair[3] = {hex[i], hex[i + 1], 0};
        bytes.push_back(static_cast<char>(std::strtoul(pair, nullptr, 16)));
    }
    return bytes;
}

void setCardinal(Display* display, Window window, const char* name, Atom type, long value)
{
    XChangeProperty(display, window, XInternAtom(display, name, False), type, 32, PropModeReplace,
        reinterpret_cast<unsigned char*>(&value), 1);
}

} // namespace

int main(int argc, char** argv)
{
    int x = 0, y = 0, width = 100, height = 100;
    unsigned long colour = 0xff0000;
    std::string className = "KwHelper";
    std::string name;
    bool hasName = false;
    long repeat = 1;
    bool wmNameOnly = false;
    long pid = static_cast<long>(getpid());
    bool setPid = true;
    bool overrideRedirect = false;
    std::string type = "normal";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--geometry" && value) {
            if (std::sscanf(value, "%d,%d,%d,%d", &x, &y, &width, &height) != 4 || width <= 0 || height <= 0)
                return fail("bad --geometry");
            ++i;
        } else if (arg == "--colour" && value) {
            colour = std::strtoul(value, nullptr, 16);
            ++i;
        } else if (arg == "--class" && value) {
            className = value;
            ++i;
        } else if (arg == "--name" && value) {
            name = value;
            hasName = true;
            ++i;
        } else if (arg == "--name-hex" && value) {
            name = fromHex(value);
            hasName = true;
            ++i;
        } else if (arg == "--name-repeat" && value) {
            repeat = std::strtol(value, nullptr, 10);
            ++i;
        } else if (arg == "--wm-name-only") {
            wmNameOnly = true;
        } else if (arg == "--pid" && value) {
            pid = std::strtol(value, nullptr, 10);
            ++i;
        } else if (arg == "--no-pid") {
            setPid = false;
        } else if (arg == "--override") {
            overrideRedirect = true;
        } else if (arg == "--type" && value) {
            type = value;
            ++i;
        } else {
            return fail("unknown argument");
        }
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return fail("cannot open display");
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes;
    attributes.override_redirect = overrideRedirect ? True : False;
    attributes.background_pixel = colour; // 24-bit TrueColor: the pixel is 0xRRGGBB
    attributes.event_mask = ExposureMask | StructureNotifyMask;
    const Window window = XCreateWindow(display, RootWindow(display, screen), x, y, static_cast<unsigned>(width),
        static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
        CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);

    XSizeHints hints;
    std::memset(&hints, 0, sizeof hints);
    hints.flags = USPosition | USSize;
    hints.x = x;
    hints.y = y;
    hints.width = width;
    hints.height = height;
    XSetWMNormalHints(display, window, &hints);
    XClassHint classHint;
    std::string instance = "kwhelper";
    classHint.res_name = instance.data();
    classHint.res_class = className.data();
    XSetClassHint(display, window, &classHint);
    if (hasName) {
        std::string full;
        for (long i = 0; i < repeat; ++i)
            full += name;
        const auto* bytes = reinterpret_cast<const unsigned char*>(full.data());
        const int length = static_cast<int>(full.size());
        if (wmNameOnly)
            XChangeProperty(display, window, XA_WM_NAME, XA_STRING, 8, PropModeReplace, bytes, length);
        else
            XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace, bytes, length);
    }
    if (setPid)
        setCardinal(display, window, "_NET_WM_PID", XA_CARDINAL, pid);
    if (type != "normal") {
        const std::string atomName = "_NET_WM_WINDOW_TYPE_" + std::string(type == "dock" ? "DOCK" : "DESKTOP");
        setCardinal(display, window, "_NET_WM_WINDOW_TYPE", XA_ATOM,
            static_cast<long>(XInternAtom(display, atomName.c_str(), False)));
    }

    XMapRaised(display, window);
    XFlush(display);
    bool announced = false;
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {ConnectionNumber(display), POLLIN, 0}};
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == Expose && !announced) {
                XClearWindow(display, window);
                XSync(display, False);
                std::printf("%lu\n", window);
                std::fflush(stdout);
                announced = true;
            }
        }
        if (poll(fds, 2, -1) < 0)
            continue;
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            char buffer[256];
            if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
                break;
        }
        if (fds[1].revents & (POLLHUP | POLLERR))
            break;
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return 0;
}
