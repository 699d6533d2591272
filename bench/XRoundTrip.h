#pragma once

// The benchmarks that time what reaches an X screen stop their clock on this.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

#include <cstdlib>

// A round trip to the X server: its reply comes only after every request sent before it,
// the backing store's image put included, has been carried out.
inline void xRoundTrip()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return; // not on X: there is no server to wait for
    xcb_connection_t* c = x11->connection();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Waits until a window just shown is exposed on the screen, which paints and flushes it,
// then makes the round trip. False when it is not exposed within ten seconds.
inline bool waitOnScreen(QWidget* w)
{
    QElapsedTimer clock;
    clock.start();
    while (!w->windowHandle() || !w->windowHandle()->isExposed()) {
        if (clock.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 1);
    }
    QCoreApplication::processEvents(); // what the expose left for the event loop
    xRoundTrip();
    return true;
}
