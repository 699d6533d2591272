#pragma once

// The benchmarks that time what reaches an X screen stop their clock on this.
#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>

// A round trip to the X server: its reply comes only after every request sent before it,
// the backing store's image put included, has been carried out.
inline void xRoundTrip()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}
