/*
 * Shows the layer's windows as X windows and feeds X input back to them, while passing the
 * desktop's notifications on to a headless recorder. A change only marks a window dirty;
 * handleEvents drains the X queue and then renders the dirty windows into images kept per window,
 * from which exposures are answered. It runs when the connection has input and on idle. The
 * window, its image and its pixels live in one map entry from windowOpened to windowClosed, so a
 * layer window must report its closing before it goes away.
 */
#include "platform/x11/x11_desktop.h"

#include "platform/loop/message_loop.h"
#include "platform/ui/input.h"
#include "platform/ui/window.h"
#include "platform/ui/window_render.h"
#include "x11/x11_keys.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

// Last: Xlib's macros (Status, None, Bool) would spoil the layer's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace plat {
namespace {

// The position of a mask's lowest bit and its width, to put an 8-bit channel in.
struct Channel {
    int shift = 0, bits = 0;
    // The first loop would never end on a zero mask, hence the early return. Mask 0xF800 gives
    // shift 11 and bits 5.
    explicit Channel(unsigned long mask) {
        if (!mask) return;
        while (!(mask & 1)) mask >>= 1, ++shift;
        while (mask & 1) mask >>= 1, ++bits;
    }
    // A narrow channel keeps the value's top bits: with 5 bits at shift 11, 255 becomes 31 and
    // lands as 0xF800. An empty channel yields 0, as v >> 8 leaves nothing of a byte.
    unsigned long place(std::uint8_t v) const {
        const unsigned long scaled = bits >= 8 ? static_cast<unsigned long>(v) << (bits - 8) : v >> (8 - bits);
        return scaled << shift;
    }
};

// Has no destructor of its own, so Impl::forget must release the X window and the image before an
// entry is dropped. The layer pointer is borrowed.
struct Shown {
    ::Window id = 0;
    plat::Window* layer = nullptr;
    XImage* image = nullptr;   // the last picture put on it
    std::vector<char> pixels;  // the image's data (Xlib does not own it)
};

}  // namespace

struct X11Desktop::Impl {
    Display* display = nullptr;
    int screen = 0;
    Visual* visual = nullptr;
    int depth = 0;
    Colormap colormap = 0;   // the visual's, shared by every window
    Atom wmProtocols = 0, wmDeleteWindow = 0;
    std::unique_ptr<HeadlessDesktop> recorder;
    std::map<WindowHandle, Shown> shown;
    // Handles rather than pointers, so that one whose window has gone is simply not found when its
    // turn comes.
    std::set<WindowHandle> dirty;

    // The windows and the colormap need the open connection, and ConnectionNumber reads the
    // Display, so closing comes last. The watch must end too, since its callback holds a raw
    // pointer to this object.
    ~Impl() {
        for (auto& [handle, s] : shown) forget(s);
        if (display) {
            messageLoop().unwatch(ConnectionNumber(display));
            if (colormap) XFreeColormap(display, colormap);
            XCloseDisplay(display);
        }
    }

    // XDestroyImage frees the image's data as well; clearing the pointer first keeps it from
    // freeing the vector's storage. The fields are reset, so a second call does nothing.
    void forget(Shown& s) {
        if (s.image) {
            s.image->data = nullptr;   // ours, in s.pixels
            XDestroyImage(s.image);
            s.image = nullptr;
        }
        if (s.id) XDestroyWindow(display, s.id);
        s.id = 0;
    }

    Shown* byXWindow(::Window id) {
        for (auto& [handle, s] : shown)
            if (s.id == id) return &s;
        return nullptr;
    }

    // Renders the layer's window and puts the picture on its X window.
    void paint(Shown& s) {
        // On a failed rendering the previous image stays, and exposures go on showing it.
        auto picture = renderWindow(*s.layer);
        if (!picture) {
            std::fprintf(stderr, "cannot paint window \"%s\": %s\n", s.layer->text().c_str(),
                         picture.error().message.c_str());
            return;
        }
        const Canvas& c = picture.value();
        // An image has a fixed size, so a picture of another size drops it and resizes the X
        // window to match. The block below then makes a new one.
        if (s.image && (s.image->width != c.width() || s.image->height != c.height())) {
            s.image->data = nullptr;
            XDestroyImage(s.image);
            s.image = nullptr;
            XResizeWindow(display, s.id, static_cast<unsigned>(c.width()), static_cast<unsigned>(c.height()));
        }
        if (!s.image) {
            // Four bytes a pixel, matching the 32-bit row padding given to XCreateImage: a 200 by
            // 100 picture takes 80,000 bytes. The image points into this vector, which is
            // therefore reassigned only while there is no image.
            s.pixels.assign(static_cast<std::size_t>(c.width()) * c.height() * 4, 0);
            s.image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, s.pixels.data(),
                                   static_cast<unsigned>(c.width()), static_cast<unsigned>(c.height()), 32, 0);
            if (!s.image) return;
        }
        const Channel red(visual->red_mask), green(visual->green_mask), blue(visual->blue_mask);
        const auto& rgb = c.rgb();
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                // The canvas holds three bytes a pixel, row after row: at width 200, pixel (5, 2)
                // starts at (2 * 200 + 5) * 3 = 1215.
                const std::size_t i = (static_cast<std::size_t>(y) * c.width() + x) * 3;
                XPutPixel(s.image, x, y, red.place(rgb[i]) | green.place(rgb[i + 1]) | blue.place(rgb[i + 2]));
            }
        put(s);
    }

    void put(Shown& s) {
        if (!s.image) return;
        XPutImage(display, s.id, DefaultGC(display, screen), s.image, 0, 0, 0, 0,
                  static_cast<unsigned>(s.image->width), static_cast<unsigned>(s.image->height));
    }

    void repaintDirty() {
        // The set is emptied before painting starts, so a window marked during the pass is kept
        // for the next one instead of changing the set being walked.
        for (WindowHandle h : std::exchange(dirty, {}))
            if (auto it = shown.find(h); it != shown.end()) paint(it->second);
        XFlush(display);
    }

    // Handles what the server has sent; Xlib may have read it off the
    // connection already, so the queue is looked at, not the descriptor.
    void handleEvents() {
        while (XPending(display)) {
            XEvent e;
            XNextEvent(display, &e);
            handle(e);
        }
        repaintDirty();
    }

    void handle(XEvent& e) {
        // Looked up afresh for each event: an earlier one in the queue may have closed the window,
        // and what is still queued for it is dropped here.
        Shown* s = byXWindow(e.xany.window);
        if (!s) return;
        plat::Window& top = *s->layer;
        switch (e.type) {
        case Expose:
            // The count tells how many exposures are still to follow; the whole picture is put
            // once, at the last.
            if (e.xexpose.count == 0) put(*s);
            break;
        case KeyPress:
        case KeyRelease: {
            // Index 0 asks for the keysym without Shift, which is what virtualKeyOf expects.
            const std::uint32_t key = x11::virtualKeyOf(XLookupKeysym(&e.xkey, 0));
            if (!key) break;
            if (e.type == KeyPress) input::keyDown(top, key);
            else input::keyUp(top, key);
            break;
        }
        case ButtonPress:
        case ButtonRelease: {
            if (e.xbutton.button != Button1) break;
            // X counts from the frame's corner, the layer from the client area's. With a border of
            // 3 and a caption of 18, a press at (10, 30) becomes (7, 9); one on the frame's left
            // or top comes out negative.
            const FrameInsets insets = frameInsets(top);
            const Point p{e.xbutton.x - insets.left, e.xbutton.y - insets.top};
            if (e.type == ButtonPress) input::mouseDown(top, p);
            else input::mouseUp(top, p);
            break;
        }
        case ClientMessage:
            if (e.xclient.message_type == wmProtocols &&
                static_cast<Atom>(e.xclient.data.l[0]) == wmDeleteWindow)
                input::close(top);
            break;
        default:
            break;
        }
    }
};

// On an early error return, Impl's destructor closes whatever was opened so far.
Result<std::unique_ptr<X11Desktop>> X11Desktop::open(const std::string& displayName,
                                                     std::unique_ptr<HeadlessDesktop> recorder) {
    // Used for the messages only; XOpenDisplay reads DISPLAY itself when given null. getenv may
    // return null, which a std::string must not be built from.
    const char* name = displayName.empty() ? std::getenv("DISPLAY") : displayName.c_str();
    const std::string shownName = name ? name : "";
    auto impl = std::make_unique<Impl>();
    impl->display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (!impl->display)
        return Error::plain("cannot open X display " + (shownName.empty() ? std::string("(DISPLAY is not set)") : shownName));
    impl->screen = DefaultScreen(impl->display);
    XVisualInfo info;
    if (!XMatchVisualInfo(impl->display, impl->screen, 24, TrueColor, &info))
        return Error::plain("X display " + shownName + " has no 24-bit TrueColor visual");
    impl->visual = info.visual;
    impl->depth = info.depth;
    // The matched visual need not be the root window's default, and a window must have a colormap
    // of its own visual.
    impl->colormap = XCreateColormap(impl->display, RootWindow(impl->display, impl->screen), impl->visual, AllocNone);
    impl->wmProtocols = XInternAtom(impl->display, "WM_PROTOCOLS", False);
    impl->wmDeleteWindow = XInternAtom(impl->display, "WM_DELETE_WINDOW", False);
    impl->recorder = std::move(recorder);
    // The Impl stays at the same heap address when its unique_ptr is moved, so the callback's
    // pointer holds until the destructor ends the watch.
    Impl* raw = impl.get();
    messageLoop().watchInput(ConnectionNumber(impl->display), [raw](int, short) { raw->handleEvents(); });
    return std::unique_ptr<X11Desktop>(new X11Desktop(std::move(impl)));
}

X11Desktop::X11Desktop(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, as unique_ptr needs in order to delete it.
X11Desktop::~X11Desktop() = default;

HeadlessDesktop& X11Desktop::recorder() { return *impl_->recorder; }

unsigned long X11Desktop::xWindowOf(const Window& window) const {
    auto it = impl_->shown.find(window.handle());
    return it == impl_->shown.end() ? 0 : it->second.id;
}

// Waits until the server has processed the requests sent so far; False keeps the queued events.
void X11Desktop::sync() { XSync(impl_->display, False); }

void X11Desktop::windowOpened(Window& window) {
    Impl& d = *impl_;
    // Rendered here for its size alone; paint renders again and reports a failure. The fallback is
    // at least 1 by 1, because X refuses a window of zero width or height.
    auto picture = renderWindow(window);
    const int width = picture ? picture.value().width() : std::max(1, window.rect().width());
    const int height = picture ? picture.value().height() : std::max(1, window.rect().height());
    XSetWindowAttributes attributes{};
    attributes.background_pixel = 0;
    // Without a border pixel, X would copy the parent's border, which fails when the depths
    // differ.
    attributes.border_pixel = 0;
    attributes.colormap = d.colormap;
    attributes.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask;
    // The layer's rectangle is the client area; the X window holds the frame too.
    const FrameInsets insets = frameInsets(window);
    const ::Window id = XCreateWindow(d.display, RootWindow(d.display, d.screen), window.rect().left - insets.left,
                                      window.rect().top - insets.top, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                      0, d.depth, InputOutput, d.visual,
                                      CWBackPixel | CWBorderPixel | CWColormap | CWEventMask, &attributes);
    XStoreName(d.display, id, window.text().c_str());
    // With this protocol set, the window manager sends a ClientMessage on closing, which handle
    // turns into input::close.
    XSetWMProtocols(d.display, id, &d.wmDeleteWindow, 1);
    // The entry is filled in before events are read again, so the Expose that follows mapping
    // finds it and puts the picture that paint leaves in the image.
    Shown& s = d.shown[window.handle()];
    s.id = id;
    s.layer = &window;
    XMapWindow(d.display, id);
    d.paint(s);
    XFlush(d.display);
    d.recorder->windowOpened(window);
}

void X11Desktop::windowChanged(Window& window) {
    Impl& d = *impl_;
    // The title is set at once, the picture later: several changes before the next handleEvents
    // cost one rendering.
    if (auto it = d.shown.find(window.handle()); it != d.shown.end()) {
        XStoreName(d.display, it->second.id, window.text().c_str());
        d.dirty.insert(window.handle());
    }
    d.recorder->windowChanged(window);
}

void X11Desktop::windowClosed(Window& window) {
    Impl& d = *impl_;
    d.recorder->windowClosed(window);
    if (auto it = d.shown.find(window.handle()); it != d.shown.end()) {
        // Must come before the erase, which would lose the X window's id and free pixels the image
        // still points to.
        d.forget(it->second);
        d.shown.erase(it);
        d.dirty.erase(window.handle());
        XFlush(d.display);
    }
}

void X11Desktop::menuItemChanged(int commandId, const std::string& text, bool checked) {
    impl_->recorder->menuItemChanged(commandId, text, checked);
}

void X11Desktop::menuStructureChanged(const MenuStructureChange& change) {
    impl_->recorder->menuStructureChanged(change);
}

void X11Desktop::beeped() {
    XBell(impl_->display, 0);
    XFlush(impl_->display);
    impl_->recorder->beeped();
}

void X11Desktop::keyPostedToMainWindow(std::uint32_t key) { impl_->recorder->keyPostedToMainWindow(key); }

void X11Desktop::idle() {
    impl_->recorder->idle();
    // Also covers events Xlib has already read into its queue, for which the descriptor would not
    // wake the loop.
    impl_->handleEvents();
}

void X11Desktop::timer(std::uint32_t id) { impl_->recorder->timer(id); }

void X11Desktop::note(std::string_view text) { impl_->recorder->note(text); }

// The windows stand where they stand on the headless desktop, so that a run
// on the screen and its snapshots place them alike.
Rect X11Desktop::screen() const { return kHeadlessScreen; }

}  // namespace plat
