#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

namespace Klipwerk::Test {

class ProgramSession;

// A private X server for in-process X11 tests: an Xvfb of its own (chosen by -displayfd, stopped
// with the object) made this process's DISPLAY, and input injected through XTEST. Injected input is
// global to a server, so tests that inject never share one. Every injection is followed by a sync,
// so the server has handled it before the call returns.
class XServer
{
public:
    enum class Root { Default, Black };

    explicit XServer(QSize screen = QSize(640, 480), Root root = Root::Default);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool isReady() const;
    QString error() const;
    QString display() const;

    // Maps an override-redirect window filled with the colour and waits until it shows; its id.
    unsigned long showWindow(const QRect& geometry, const QColor& colour);
    void moveMouse(QPoint position);
    // X button numbers: 1 left, 2 middle, 3 right.
    void button(unsigned button, bool press);
    // A key by its X key symbol name ("F5", "a", "Shift_L").
    void key(const QString& keysym, bool press);

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Klipwerk::Test

// Starts `server` (an XServer) or skips when Xvfb is not installed.
#define KW_START_XSERVER(server)                                                                           \
    do {                                                                                                   \
        if (!(server).isReady())                                                                           \
            GTEST_SKIP() << "no private X server: " << (server).error().toStdString();                   \
    } while (0)
