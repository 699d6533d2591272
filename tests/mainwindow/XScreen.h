#pragma once

// The X server seen from outside the program, as a user's tools see it: a connection of its
// own that reads the window manager's properties and sends input through the XTEST
// extension, so the window manager sees real presses and key strokes.
#include <QByteArray>
#include <QList>
#include <QString>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdlib>
#include <memory>

class XScreen {
public:
    XScreen()
        : m_c(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_c))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    }
    ~XScreen() { xcb_disconnect(m_c); }
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool connected() const { return m_root != XCB_NONE; }
    xcb_window_t root() const { return m_root; }

    xcb_atom_t atom(const char* name) const
    {
        const auto cookie = xcb_intern_atom(m_c, 0, uint16_t(qstrlen(name)), name);
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_c, cookie, nullptr));
        return reply ? reply->atom : XCB_NONE;
    }

    // A property of 32-bit items (windows, atoms, cardinals); empty when it is not set.
    QList<quint32> property(xcb_window_t window, xcb_atom_t name) const
    {
        const auto cookie = xcb_get_property(m_c, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096);
        const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_c, cookie, nullptr));
        QList<quint32> items;
        if (!reply || reply->format != 32)
            return items;
        const auto* values = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        for (int i = 0; i < count; ++i)
            items << values[i];
        return items;
    }
    QList<quint32> property(xcb_window_t window, const char* name) const { return property(window, atom(name)); }

    // WM_TRANSIENT_FOR as xprop reads it; none when the window is not transient.
    xcb_window_t transientFor(xcb_window_t window) const
    {
        const QList<quint32> owner = property(window, XCB_ATOM_WM_TRANSIENT_FOR);
        return owner.isEmpty() ? XCB_NONE : owner.first();
    }
    // The managed windows from bottom to top, as the window manager keeps them.
    QList<quint32> stacking() const { return property(m_root, "_NET_CLIENT_LIST_STACKING"); }
    xcb_window_t activeWindow() const
    {
        const QList<quint32> active = property(m_root, "_NET_ACTIVE_WINDOW");
        return active.isEmpty() ? XCB_NONE : active.first();
    }
    bool windowManagerRunning() const { return !property(m_root, "_NET_SUPPORTING_WM_CHECK").isEmpty(); }

    // A real left click at a point of the screen: pointer moved there, pressed, released.
    bool click(int x, int y)
    {
        return fakeInput(XCB_MOTION_NOTIFY, 0, x, y) && fakeInput(XCB_BUTTON_PRESS, 1) && fakeInput(XCB_BUTTON_RELEASE, 1);
    }
    // A real key stroke of the key that carries this key symbol.
    bool key(quint32 keysym)
    {
        const xcb_keycode_t code = keycodeOf(keysym);
        return code != 0 && fakeInput(XCB_KEY_PRESS, code) && fakeInput(XCB_KEY_RELEASE, code);
    }

private:
    struct FreeReply {
        void operator()(void* p) const { std::free(p); }
    };
    template <class T>
    using Reply = std::unique_ptr<T, FreeReply>;

    xcb_keycode_t keycodeOf(quint32 keysym) const
    {
        const xcb_setup_t* setup = xcb_get_setup(m_c);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        const auto cookie = xcb_get_keyboard_mapping(m_c, setup->min_keycode, uint8_t(count));
        const Reply<xcb_get_keyboard_mapping_reply_t> reply(xcb_get_keyboard_mapping_reply(m_c, cookie, nullptr));
        if (!reply)
            return 0;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply.get());
        const int perCode = reply->keysyms_per_keycode;
        for (int i = 0; i < count * perCode; ++i)
            if (syms[i] == keysym)
                return xcb_keycode_t(setup->min_keycode + i / perCode);
        return 0;
    }

    // XTEST FakeInput, sent as the extension's own library would send it; checked, so a
    // server without XTEST fails here instead of leaving the test waiting.
    bool fakeInput(uint8_t type, uint8_t detail, int x = 0, int y = 0)
    {
        struct Request {
            uint8_t majorOpcode;
            uint8_t minorOpcode;
            uint16_t length;
            uint8_t type;
            uint8_t detail;
            uint8_t pad0[2];
            uint32_t time;
            xcb_window_t root;
            uint8_t pad1[8];
            int16_t rootX;
            int16_t rootY;
            uint8_t pad2[7];
            uint8_t deviceid;
        };
        static_assert(sizeof(Request) == 36);
        static xcb_extension_t xtest = {"XTEST", 0};
        constexpr uint8_t kFakeInput = 2;
        static const xcb_protocol_request_t shape = {2, &xtest, kFakeInput, 1};
        Request request = {};
        request.type = type;
        request.detail = detail;
        request.root = type == XCB_MOTION_NOTIFY ? m_root : XCB_NONE;
        request.rootX = int16_t(x);
        request.rootY = int16_t(y);
        struct iovec parts[4];
        parts[2].iov_base = &request;
        parts[2].iov_len = sizeof request;
        parts[3].iov_base = nullptr;
        parts[3].iov_len = 0;
        const xcb_void_cookie_t cookie = {xcb_send_request(m_c, XCB_REQUEST_CHECKED, parts + 2, &shape)};
        xcb_generic_error_t* error = xcb_request_check(m_c, cookie);
        std::free(error);
        return cookie.sequence != 0 && !error;
    }

    xcb_connection_t* m_c;
    xcb_window_t m_root = XCB_NONE;
};
