// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Looks at and acts on a top-level X window from outside the program that
// owns it, as a user and a window manager would:
//
//   xwindowtool grab WINDOW OUT.png         what the window shows, in device pixels
//   xwindowtool geometry WINDOW             "X Y WIDTH HEIGHT" on the screen
//   xwindowtool icons WINDOW                the sizes in _NET_WM_ICON, "WxH:OPAQUE" each
//   xwindowtool close WINDOW                what a window manager's close button does
//   xwindowtool diff A.png B.png [X Y W H]  compares two images, B scaled to A's size
//   xwindowtool diff-at W H A.png B.png     compares both images scaled to W x H
//   xwindowtool blank A.png X Y W H         counts pixels off the area's main colour
//
// diff and diff-at print "mad=M changed=N": M is the mean absolute difference
// per channel (0-255), N the number of pixels that differ by more than
// rasterisation noise.

#include <QHash>
#include <QImage>
#include <QRect>

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Antialiased glyph edges shift by a few levels between runs of the same
// text; a pixel counts as changed only past this.
constexpr int changeThreshold = 48;

int usage()
{
    std::fputs("usage: xwindowtool grab WINDOW OUT.png\n"
               "       xwindowtool geometry WINDOW\n"
               "       xwindowtool icons WINDOW\n"
               "       xwindowtool close WINDOW\n"
               "       xwindowtool diff A.png B.png [X Y W H]\n"
               "       xwindowtool diff-at W H A.png B.png\n"
               "       xwindowtool blank A.png X Y W H\n", stderr);
    return 2;
}

struct DisplayCloser
{
    void operator()(Display *display) const { XCloseDisplay(display); }
};
using DisplayPointer = std::unique_ptr<Display, DisplayCloser>;

DisplayPointer openDisplay()
{
    DisplayPointer display(XOpenDisplay(nullptr));
    if (!display)
        std::fputs("xwindowtool: cannot open the display\n", stderr);
    return display;
}

Window windowId(const char *text)
{
    return static_cast<Window>(std::strtoul(text, nullptr, 0));
}

int channelShift(unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

int grab(Window window, const char *fileName)
{
    const DisplayPointer display = openDisplay();
    if (!display)
        return 1;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display.get(), window, &attributes)
        || attributes.map_state != IsViewable) {
        std::fprintf(stderr, "xwindowtool: window 0x%lx is not on view\n", window);
        return 1;
    }
    XImage *image = XGetImage(display.get(), window, 0, 0, attributes.width, attributes.height,
                              AllPlanes, ZPixmap);
    if (!image) {
        std::fputs("xwindowtool: cannot read the window's pixels\n", stderr);
        return 1;
    }
    const int redShift = channelShift(image->red_mask);
    const int greenShift = channelShift(image->green_mask);
    const int blueShift = channelShift(image->blue_mask);
    QImage shot(image->width, image->height, QImage::Format_RGB32);
    for (int y = 0; y < image->height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(shot.scanLine(y));
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            line[x] = qRgb(int((pixel & image->red_mask) >> redShift),
                           int((pixel & image->green_mask) >> greenShift),
                           int((pixel & image->blue_mask) >> blueShift));
        }
    }
    XDestroyImage(image);
    if (!shot.save(QString::fromLocal8Bit(fileName), "PNG")) {
        std::fprintf(stderr, "xwindowtool: cannot write %s\n", fileName);
        return 1;
    }
    return 0;
}

// Where the window's outer corner is on the screen, and its size, as xwininfo
// gives them.
int geometry(Window window)
{
    const DisplayPointer display = openDisplay();
    if (!display)
        return 1;
    XWindowAttributes attributes;
    Window child;
    int x = 0;
    int y = 0;
    if (!XGetWindowAttributes(display.get(), window, &attributes)
        || !XTranslateCoordinates(display.get(), window, attributes.root,
                                  -attributes.border_width, -attributes.border_width, &x, &y,
                                  &child)) {
        std::fprintf(stderr, "xwindowtool: no window 0x%lx\n", window);
        return 1;
    }
    std::printf("%d %d %d %d\n", x, y, attributes.width, attributes.height);
    return 0;
}

// _NET_WM_ICON holds WIDTH, HEIGHT and WIDTH x HEIGHT ARGB pixels per size;
// printed per size with its count of opaque pixels, those of alpha 255.
int icons(Window window)
{
    const DisplayPointer display = openDisplay();
    if (!display)
        return 1;
    const Atom property = XInternAtom(display.get(), "_NET_WM_ICON", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display.get(), window, property, 0, 1 << 24, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) != Success) {
        std::fprintf(stderr, "xwindowtool: cannot read _NET_WM_ICON of 0x%lx\n", window);
        return 1;
    }
    // Format 32 comes as longs, whatever their size.
    const auto *values = reinterpret_cast<const unsigned long *>(data);
    const char *separator = "";
    for (unsigned long i = 0; format == 32 && i + 2 <= count;) {
        const unsigned long width = values[i];
        const unsigned long height = values[i + 1];
        const unsigned long pixels = width * height;
        if (pixels == 0 || pixels > count - i - 2)
            break;
        unsigned long opaque = 0;
        for (unsigned long j = i + 2; j < i + 2 + pixels; ++j)
            opaque += (values[j] & 0xff000000UL) == 0xff000000UL;
        std::printf("%s%lux%lu:%lu", separator, width, height, opaque);
        separator = " ";
        i += 2 + pixels;
    }
    std::printf("\n");
    if (data)
        XFree(data);
    return 0;
}

// A window manager sends WM_DELETE_WINDOW only to a window that asks for it
// in WM_PROTOCOLS, and leaves the closing to the program.
int closeWindow(Window window)
{
    const DisplayPointer display = openDisplay();
    if (!display)
        return 1;
    const Atom protocols = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display.get(), "WM_DELETE_WINDOW", False);

    Atom *offered = nullptr;
    int count = 0;
    bool accepts = false;
    if (XGetWMProtocols(display.get(), window, &offered, &count)) {
        for (int i = 0; i < count; ++i)
            accepts = accepts || offered[i] == deleteWindow;
        XFree(offered);
    }
    if (!accepts) {
        std::fprintf(stderr, "xwindowtool: window 0x%lx does not take WM_DELETE_WINDOW\n", window);
        return 1;
    }

    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display.get(), window, False, NoEventMask, &event);
    XSync(display.get(), False);
    return 0;
}

bool load(const char *fileName, QImage *image)
{
    *image = QImage(QString::fromLocal8Bit(fileName)).convertToFormat(QImage::Format_RGB32);
    if (image->isNull())
        std::fprintf(stderr, "xwindowtool: cannot read %s\n", fileName);
    return !image->isNull();
}

bool parseArea(char **arguments, const QImage &image, QRect *area)
{
    *area = QRect(std::atoi(arguments[0]), std::atoi(arguments[1]),
                  std::atoi(arguments[2]), std::atoi(arguments[3]));
    if (area->isEmpty() || !image.rect().contains(*area)) {
        std::fputs("xwindowtool: the area lies outside the image\n", stderr);
        return false;
    }
    return true;
}

// Shots at different scales are brought to one size by area averaging, so
// that thin strokes blend instead of dropping out.
QImage scaledTo(const QImage &image, const QSize &size)
{
    if (image.size() == size)
        return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void printDifference(const QImage &a, const QImage &b, const QRect &area)
{
    qint64 sum = 0;
    qint64 changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *lineA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lineB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const int red = std::abs(qRed(lineA[x]) - qRed(lineB[x]));
            const int green = std::abs(qGreen(lineA[x]) - qGreen(lineB[x]));
            const int blue = std::abs(qBlue(lineA[x]) - qBlue(lineB[x]));
            sum += red + green + blue;
            if (qMax(red, qMax(green, blue)) > changeThreshold)
                ++changed;
        }
    }
    const qint64 channels = 3 * qint64(area.width()) * area.height();
    std::printf("mad=%.3f changed=%lld\n", double(sum) / double(channels),
                static_cast<long long>(changed));
}

int diff(const char *first, const char *second, char **areaArguments)
{
    QImage a;
    QImage b;
    if (!load(first, &a) || !load(second, &b))
        return 1;
    b = scaledTo(b, a.size());
    QRect area = a.rect();
    if (areaArguments && !parseArea(areaArguments, a, &area))
        return 1;
    printDifference(a, b, area);
    return 0;
}

int diffAt(const char *width, const char *height, const char *first, const char *second)
{
    const QSize size(std::atoi(width), std::atoi(height));
    QImage a;
    QImage b;
    if (size.isEmpty() || !load(first, &a) || !load(second, &b))
        return 1;
    a = scaledTo(a, size);
    b = scaledTo(b, size);
    printDifference(a, b, a.rect());
    return 0;
}

int blank(const char *fileName, char **areaArguments)
{
    QImage image;
    QRect area;
    if (!load(fileName, &image) || !parseArea(areaArguments, image, &area))
        return 1;

    QHash<QRgb, qint64> histogram;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            ++histogram[line[x]];
    }
    qint64 mostCommon = 0;
    for (const qint64 count : histogram)
        mostCommon = qMax(mostCommon, count);
    std::printf("%lld\n", static_cast<long long>(qint64(area.width()) * area.height() - mostCommon));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2)
        return usage();
    const char *command = argv[1];
    if (!std::strcmp(command, "grab") && argc == 4)
        return grab(windowId(argv[2]), argv[3]);
    if (!std::strcmp(command, "geometry") && argc == 3)
        return geometry(windowId(argv[2]));
    if (!std::strcmp(command, "icons") && argc == 3)
        return icons(windowId(argv[2]));
    if (!std::strcmp(command, "close") && argc == 3)
        return closeWindow(windowId(argv[2]));
    if (!std::strcmp(command, "diff") && (argc == 4 || argc == 8))
        return diff(argv[2], argv[3], argc == 8 ? argv + 4 : nullptr);
    if (!std::strcmp(command, "diff-at") && argc == 6)
        return diffAt(argv[2], argv[3], argv[4], argv[5]);
    if (!std::strcmp(command, "blank") && argc == 7)
        return blank(argv[2], argv + 3);
    return usage();
}
