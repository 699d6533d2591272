/*
 * Performs one blocking HTTP or HTTPS GET with libcurl and builds an HttpReply from libcurl's
 * callbacks. httpGet fills a Transfer that the body, header and progress callbacks share through
 * their user pointer. That Transfer points at the reply on httpGet's own stack, so the callbacks
 * are valid only while curl_easy_perform runs. The header callback resets the header fields at
 * each status line, the body callback holds the body to maxBytes, and the progress callback ends a
 * reply that is still arriving a time-out after connection. After perform, the status and tunnel
 * codes are read and complete records whether libcurl finished without error.
 */
#include "net/HttpGet.h"

#include <curl/curl.h>
#include <algorithm>
#include <memory>

namespace net {

namespace {

// The limit applies only to the stored copy of the headers: lines past it are not kept, but their
// Location, Via and Proxy-Authenticate values are still read.
constexpr qsizetype kMaxHeaderBytes = 64 * 1024;

// State for the three callbacks of one transfer; reply points at httpGet's local reply and curl at
// its handle.
struct Transfer {
    HttpReply* reply = nullptr;
    qint64 maxBytes = 0;
    CURL* curl = nullptr;
    Clock::time_point start;
    std::chrono::milliseconds timeout{0};
};

// Any chunk that would take the body past maxBytes is refused whole; e.g. with maxBytes 100 and 90
// bytes held, a 20-byte chunk returns 0 and none of it is kept.
size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->reply->body.size() + qint64(n) > t->maxBytes)
        return 0; // ends the transfer with a write error
    t->reply->body.append(data, qsizetype(n));
    return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    const QByteArray line(data, qsizetype(n));
    // Each status line starts a new set of headers (a proxy's answer comes first).
    const QByteArray lower = line.toLower();
    // A status line clears the fields gathered so far, so after a proxy's tunnel answer only the
    // origin's status line and headers remain.
    const bool statusLine = line.startsWith("HTTP/");
    if (statusLine) {
        t->reply->location.clear();
        t->reply->headers.clear();
        t->reply->via = false;
        t->reply->proxyAuthenticate = false;
    }
    // The headers were just cleared on a status line, so the status line itself is kept whenever
    // it alone fits.
    if (t->reply->headers.size() + line.size() <= kMaxHeaderBytes)
        t->reply->headers += line;
    if (statusLine) {
        // nothing more in it
    } else if (lower.startsWith("location:")) {
        // mid(9) drops the nine characters of "location:"; the value is taken from the original
        // line, so its case is kept.
        t->reply->location = line.mid(9).trimmed();
    } else if (lower.startsWith("via:")) {
        t->reply->via = true;
    } else if (lower.startsWith("proxy-authenticate:")) {
        t->reply->proxyAuthenticate = true;
    }
    return n;
}

// Ends a reply that is still arriving a whole time-out after the connection was made.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* t = static_cast<Transfer*>(user);
    curl_off_t connectUs = 0;
    // Before a connection exists the connect time is 0 and nothing is ended here; the connect
    // time-out set on the handle covers that stage.
    if (curl_easy_getinfo(t->curl, CURLINFO_CONNECT_TIME_T, &connectUs) != CURLE_OK || connectUs <= 0)
        return 0;
    // With a 10 s time-out and a connection after 2 s, the reply must be in by about 12 s after
    // start, which was taken just before the handle was made.
    const auto limit = t->start + std::chrono::microseconds(connectUs) + t->timeout;
    // A nonzero return aborts the transfer, so complete ends false.
    return Clock::now() > limit ? 1 : 0;
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

} // namespace

HttpReply httpGet(const QByteArray& url, const Proxy& proxy, std::chrono::milliseconds timeout,
                  Clock::time_point deadline, qint64 maxBytes)
{
    // A function-local static, so curl_global_init runs once, on the first call.
    static CurlGlobal global;
    HttpReply reply;
    const auto now = Clock::now();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
    // A deadline already passed returns the default reply: complete false, status 0, empty body.
    if (left.count() <= 0)
        return reply;
    // The handle is cleaned up on every return path.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), &curl_easy_cleanup);
    if (!handle)
        return reply;
    CURL* c = handle.get();
    Transfer transfer{&reply, maxBytes, c, now, timeout};

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // A redirect comes back as its own status with the Location header, for the caller to check
    // and follow.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // The connect time-out is the shorter of timeout and the time left, and the whole transfer is
    // capped at the time left; e.g. timeout 10 s with 15 s left gives 10 s to connect and 15 s in
    // all.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(std::min(timeout, left).count()));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(left.count()));
    // libcurl refuses at once a reply that announces more than maxBytes; onBody catches one that
    // announces no size.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
    // Progress reports are off by default, and only with them on does onProgress run.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);

    // The user's setting alone decides: an empty proxy and an empty exception list keep
    // libcurl away from the proxy variables of the environment.
    const QByteArray server = proxy.server.toUtf8();
    const QByteArray user = proxy.user.toUtf8();
    const QByteArray password = proxy.password.toUtf8();
    curl_easy_setopt(c, CURLOPT_NOPROXY, "");
    if (server.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_PROXY, "");
    } else {
        curl_easy_setopt(c, CURLOPT_PROXY, server.constData());
        curl_easy_setopt(c, CURLOPT_PROXYPORT, long(proxy.port));
        curl_easy_setopt(c, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
        if (proxy.useAuth) {
            // Credentials go to the proxy alone, never as a header of our own.
            curl_easy_setopt(c, CURLOPT_PROXYAUTH, long(CURLAUTH_BASIC));
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, user.constData());
            curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, password.constData());
        }
    }

    const CURLcode result = curl_easy_perform(c);
    // Read even after a failure: status stays 0 when no response came, and connectCode is set only
    // by a proxy tunnel request.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_easy_getinfo(c, CURLINFO_HTTP_CONNECTCODE, &reply.connectCode);
    reply.complete = result == CURLE_OK;
    return reply;
}

} // namespace net
