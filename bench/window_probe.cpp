// Starts a program and reports how long it took until its window was mapped, and the most
// memory it held. Needs a running X server with a window manager ($DISPLAY).
//
//   window_probe 'Grymka ++' /tmp/x/grymka   ->   mapped_ms 231.4 maxrss_kb 61234
//
// The clock starts right before fork(), so the figure takes in loading the program and its
// libraries. Once the window is mapped the program gets a moment to paint, is sent SIGTERM,
// and its peak resident set comes from wait4().

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kTimeout = std::chrono::seconds(60);
constexpr auto kPaintGrace = std::chrono::milliseconds(500);

bool hasName(Display* display, Window window, const char* name) {
    char* title = nullptr;
    if (XFetchName(display, window, &title) != 0 && title != nullptr) {
        const bool same = std::strcmp(title, name) == 0;
        XFree(title);
        return same;
    }
    // A name beyond Latin-1 ("Grymka ++: wyjaśnienie") is only in UTF-8, as _NET_WM_NAME.
    static const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    static const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &items,
                           &after, &value) != Success ||
        value == nullptr) {
        return false;
    }
    const bool same =
        type == utf8 && format == 8 && std::string(reinterpret_cast<char*>(value), items) == name;
    XFree(value);
    return same;
}

// Looks for a viewable window with the name, anywhere below `window`: the window manager puts
// the program's own window inside a frame of its own.
bool findViewable(Display* display, Window window, const char* name) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0 ||
        attributes.map_state != IsViewable) {
        return false;
    }
    if (hasName(display, window, name)) {
        return true;
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
        return false;
    }
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i) {
        found = findViewable(display, children[i], name);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

int ignoreXErrors(Display*, XErrorEvent*) {
    return 0;  // a window may vanish while it is being looked at
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s WINDOW_NAME PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    const char* name = argv[1];
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "window_probe: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(ignoreXErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const auto start = Clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return 2;
    }
    if (child == 0) {
        close(ConnectionNumber(display));
        execv(argv[2], argv + 2);
        std::perror("execv");
        _exit(127);
    }

    bool mapped = false;
    while (!mapped && Clock::now() - start < kTimeout) {
        while (!mapped && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            mapped = event.type == MapNotify && findViewable(display, root, name);
        }
        if (!mapped) {
            if (waitpid(child, nullptr, WNOHANG) == child) {
                std::fprintf(stderr, "window_probe: %s ended before its window appeared\n",
                             argv[2]);
                return 1;
            }
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, 50);
        }
    }
    const double mappedMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!mapped) {
        std::fprintf(stderr, "window_probe: no window named '%s' appeared\n", name);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return 1;
    }

    usleep(static_cast<useconds_t>(std::chrono::microseconds(kPaintGrace).count()));
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    XCloseDisplay(display);
    std::printf("mapped_ms %.1f maxrss_kb %ld\n", mappedMs, usage.ru_maxrss);
    return 0;
}
