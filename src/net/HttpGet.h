#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>

namespace net {

using Clock = std::chrono::steady_clock;

// The proxy a request goes through; no server means a direct connection.
struct Proxy {
    QString server;
    int port = 0;
    bool useAuth = false;
    QString user;
    QString password;
};

// What one GET brought back. complete: the whole reply arrived (any status).
struct HttpReply {
    bool complete = false;
    long status = 0;
    long connectCode = 0;   // the proxy's answer to a tunnel request
    QByteArray body;
    QByteArray location;    // the reply's "Location" header, trimmed
    QByteArray headers;     // its status line and headers as received, the first 64 KiB
    bool via = false;               // the reply names a proxy that passed it on
    bool proxyAuthenticate = false; // the reply asks for proxy credentials
};

// One GET, no redirect followed, no authentication answered. The connection must be made
// within timeout and the reply must arrive within timeout after it; nothing runs past the
// deadline. A body over maxBytes ends the request as incomplete.
HttpReply httpGet(const QByteArray& url, const Proxy& proxy, std::chrono::milliseconds timeout,
                  Clock::time_point deadline, qint64 maxBytes);

} // namespace net
