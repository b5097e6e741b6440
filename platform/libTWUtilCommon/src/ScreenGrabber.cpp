#include "libTWUtilCommon/ScreenGrabber.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <sys/ipc.h>
#include <sys/shm.h>

#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>

// Last: the X headers define macros that clash with names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrandr.h>

namespace Vorlix::Util {

namespace {

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// Copies a 32-bit image into the frame by its masks, rows by bytes_per_line, alpha forced to 255.
bool copyImage(const XImage& image, Proc::IDataVideo& frame)
{
    if (image.bits_per_pixel != 32)
        return false;
    const bool native = image.byte_order == LSBFirst && image.red_mask == 0xff0000 && image.green_mask == 0xff00
        && image.blue_mask == 0xff;
    std::uint8_t* out = frame.GetPlaneData(0);
    const int stride = frame.GetLineSize(0);
    const int width = image.width;
    for (int y = 0; y < image.height; ++y) {
        const auto* in = reinterpret_cast<const std::uint8_t*>(image.data) + static_cast<long>(y) * image.bytes_per_line;
        std::uint8_t* row = out + static_cast<long>(y) * stride;
        if (native) {
            // One pass that copies and makes opaque, four pixels at a time: the compiler keeps this
            // loop scalar (the rows might overlap the image), and it runs on every pixel of every frame.
            int x = 0;
#if defined(__SSE2__)
            const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
            for (; x + 4 <= width; x += 4) {
                const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * x));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + 4 * x), _mm_or_si128(pixels, opaque));
            }
#endif
            for (; x < width; ++x) {
                std::uint32_t pixel;
                std::memcpy(&pixel, in + 4 * x, 4);
                pixel |= 0xff000000u;
                std::memcpy(row + 4 * x, &pixel, 4);
            }
            continue;
        }
        for (int x = 0; x < image.width; ++x) {
            const unsigned long pixel = XGetPixel(const_cast<XImage*>(&image), x, y);
            auto channel = [pixel](unsigned long mask) {
                if (mask == 0)
                    return std::uint8_t(0);
                int shift = 0;
                while (!((mask >> shift) & 1))
                    ++shift;
                const unsigned long value = (pixel & mask) >> shift;
                const unsigned long max = mask >> shift;
                return static_cast<std::uint8_t>(value * 255 / max);
            };
            row[4 * x] = channel(image.blue_mask);
            row[4 * x + 1] = channel(image.green_mask);
            row[4 * x + 2] = channel(image.red_mask);
            row[4 * x + 3] = 255;
        }
    }
    return true;
}

} // namespace

std::vector<MonitorInfo> ListMonitors()
{
    std::vector<MonitorInfo> result;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return result;
    const Window root = DefaultRootWindow(display);
    int count = 0;
    int eventBase = 0, errorBase = 0;
    if (XRRQueryExtension(display, &eventBase, &errorBase)) {
        if (XRRMonitorInfo* monitors = XRRGetMonitors(display, root, True, &count)) {
            for (int i = 0; i < count; ++i) {
                MonitorInfo info;
                info.id = i;
                if (char* name = XGetAtomName(display, monitors[i].name)) {
                    info.name = name;
                    XFree(name);
                }
                info.geometry = QRect(monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height);
                result.push_back(std::move(info));
            }
            XRRFreeMonitors(monitors);
        }
    }
    if (result.empty()) {
        const Screen* screen = DefaultScreenOfDisplay(display);
        result.push_back(MonitorInfo {0, "default", QRect(0, 0, screen->width, screen->height)});
    }
    XCloseDisplay(display);
    return result;
}

class ScreenGrabber::Impl
{
public:
    Impl()
    {
        display = XOpenDisplay(nullptr);
        if (display)
            useShm = XShmQueryExtension(display);
    }
    ~Impl()
    {
        dropShm();
        if (display)
            XCloseDisplay(display);
    }

    void dropShm()
    {
        if (!image)
            return;
        XShmDetach(display, &shm);
        XSync(display, False);
        XDestroyImage(image);
        shmdt(shm.shmaddr);
        image = nullptr;
    }

    // An image of the size backed by shared memory; false (and no shared memory from then on) when
    // the server cannot attach it, as over a remote connection.
    bool prepareShm(int width, int height)
    {
        if (image && image->width == width && image->height == height)
            return true;
        dropShm();
        const int screen = DefaultScreen(display);
        image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
            nullptr, &shm, width, height);
        if (!image)
            return useShm = false;
        shm.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
        if (shm.shmid < 0) {
            XDestroyImage(image);
            image = nullptr;
            return useShm = false;
        }
        shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
        shm.readOnly = False;
        // Marked for removal at once, so that a crash leaves no segment behind.
        shmctl(shm.shmid, IPC_RMID, nullptr);
        auto previous = XSetErrorHandler(&ignoreErrors);
        const Bool attached = XShmAttach(display, &shm);
        XSync(display, False);
        XSetErrorHandler(previous);
        if (!attached) {
            XDestroyImage(image);
            shmdt(shm.shmaddr);
            image = nullptr;
            return useShm = false;
        }
        return true;
    }

    // A frame of the size that nobody holds any more, or a new one (kept for later when there is
    // room): allocating and clearing a large frame for every grab costs more than the grab.
    RefPtr<Proc::IDataVideo> frameOf(int width, int height)
    {
        const Conf::FrameInfo info(width, height);
        for (const RefPtr<Proc::IDataVideo>& spare : spares) {
            const Conf::FrameInfo size = spare->GetFrameInfo();
            if (spare->GetRefCount() == 1 && size.width == info.width && size.height == info.height) {
                spare->SetTimeStamp(0);
                spare->SetDuration(0);
                return spare;
            }
        }
        RefPtr<Proc::IDataVideo> frame = Proc::DataVideoFF::Create(PixFmt::BGRA, info);
        spares.erase(std::remove_if(spares.begin(), spares.end(),
                         [&](const RefPtr<Proc::IDataVideo>& spare) {
                             const Conf::FrameInfo size = spare->GetFrameInfo();
                             return size.width != info.width || size.height != info.height;
                         }),
            spares.end());
        if (spares.size() < MaxSpares)
            spares.push_back(frame);
        return frame;
    }

    static constexpr std::size_t MaxSpares = 4;
    Display* display = nullptr;
    bool useShm = false;
    XImage* image = nullptr;
    XShmSegmentInfo shm {};
    std::vector<RefPtr<Proc::IDataVideo>> spares;
};

ScreenGrabber::ScreenGrabber()
    : d(std::make_unique<Impl>())
{ }

ScreenGrabber::~ScreenGrabber() = default;

RefPtr<Proc::IDataVideo> ScreenGrabber::Grab(const QRect& rect)
{
    if (!d->display || rect.width() <= 0 || rect.height() <= 0)
        return nullptr;
    const Window root = DefaultRootWindow(d->display);
    RefPtr<Proc::IDataVideo> frame = d->frameOf(rect.width(), rect.height());
    auto previous = XSetErrorHandler(&ignoreErrors);
    bool done = false;
    if (d->useShm && d->prepareShm(rect.width(), rect.height())) {
        if (XShmGetImage(d->display, root, d->image, rect.x(), rect.y(), AllPlanes))
            done = copyImage(*d->image, *frame);
    }
    if (!done) {
        if (XImage* image = XGetImage(d->display, root, rect.x(), rect.y(), static_cast<unsigned>(rect.width()),
                static_cast<unsigned>(rect.height()), AllPlanes, ZPixmap)) {
            done = copyImage(*image, *frame);
            XDestroyImage(image);
        }
    }
    XSync(d->display, False);
    XSetErrorHandler(previous);
    if (!done)
        return nullptr;
    return frame;
}

} // namespace Vorlix::Util
