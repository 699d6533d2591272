#include "net/WebFetch.h"

#include "app/modQuorlan.h"
#include "app/modUsefulFunctions.h"
#include "languages/HelpMarkup.h"
#include "languages/modLanguages.h"
#include "net/HttpGet.h"
#include "net/WebAddress.h"
#include "net/frmProxy.h"
#include "platform/PictureDecoder.h"
#include "platform/Services.h"

#include <QGuiApplication>
#include <QPlainTextEdit>

namespace modUsefulFunctions {

namespace {

const QString kConnectionError = QStringLiteral("Connection Error");
bool s_busy = false;
// User actions under way that prompt once, and whether the proxy refused one of their fetches.
int s_promptScopes = 0;
bool s_proxyRefusedInAction = false;

// Marks the one fetch on its way and shows the wait.
class FetchScope {
public:
    FetchScope()
    {
        s_busy = true;
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~FetchScope()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::restoreOverrideCursor();
        s_busy = false;
    }
    FetchScope(const FetchScope&) = delete;
    FetchScope& operator=(const FetchScope&) = delete;
};

// A manual proxy's host: a plain name or address, nothing a URL parser could read more into.
bool isPlainHost(const QString& host)
{
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')) && host.size() > 2) {
        for (const QChar c : host.mid(1, host.size() - 2))
            if (!(c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')) || c == QLatin1Char(':') || c == QLatin1Char('.')))
                return false;
        return true;
    }
    for (const QChar c : host) {
        const char a = c.toLatin1();
        const bool ok = (a >= 'a' && a <= 'z') || (a >= 'A' && a <= 'Z') || (a >= '0' && a <= '9') || a == '.' || a == '-'
            || a == '_';
        if (!ok)
            return false;
    }
    return true;
}

struct Level {
    QPlainTextEdit* log;
    int timeout;
    net::Clock::time_point deadline;
    qint64 maxBytes;
    bool picture;
};

struct Outcome {
    QString text;
    QByteArray body;
    bool ok = false;
    PicturePtr picture;
    QByteArray headers;
};

// A picture only from a complete 200 reply, of an allowed format and size, with few enough
// scans and frames that it decodes well within its time-out.
PicturePtr decodePicture(const QByteArray& body)
{
    platform::DecodeLimits limits;
    limits.formats = {platform::PictureFormat::Png, platform::PictureFormat::Jpeg, platform::PictureFormat::Gif};
    limits.maxSide = kMaxPictureSide;
    limits.maxPixels = qint64(kMaxPictureSide) * kMaxPictureSide;
    return Picture::fromImage(platform::decodePicture(body, limits).image);
}

// Whether the proxy itself refused the request for want of valid credentials: a 401 or 407
// as its answer to a tunnel request, or a plain reply of its own. A reply the proxy passed
// on from the origin carries its Via header and has any Proxy-Authenticate removed, and a
// refusal from the origin, through a proxy or not, is no proxy prompt.
bool proxyRefused(const net::HttpReply& reply, bool throughProxy)
{
    if (!throughProxy)
        return false;
    const auto refusal = [](long code) { return code == 401 || code == 407; };
    if (refusal(reply.connectCode))
        return true;
    return reply.connectCode == 0 && refusal(reply.status) && (reply.proxyAuthenticate || !reply.via);
}

// The log shows the start of a reply only, every long run breakable, so that no reply
// makes the log area slow to lay out.
QString loggedReply(const QString& text)
{
    constexpr qsizetype kLoggedChars = 16 * 1024;
    if (text.size() <= kLoggedChars)
        return helpMarkup::withWordBreaks(text);
    return helpMarkup::withWordBreaks(text.left(kLoggedChars)) + QStringLiteral("\n\u2026");
}

Outcome fetchLevel(QString address, const Level& level, int redirects)
{
    if (!level.picture)
        address.replace(QLatin1Char(' '), QLatin1String("%20"));

    const auto [useProxy, server, port, useAuth, user, password] = proxySettings();
    net::Proxy proxy;
    bool proxyUsable = true;
    if (useProxy) {
        outputToTextarea(QStringLiteral("Proxy Server: ") + server, level.log);
        outputToTextarea(QStringLiteral("Proxy Port: ") + QString::number(port), level.log);
        if (useAuth)
            outputToTextarea(QStringLiteral("Proxy Authorization: Basic ********"), level.log);
        if (!server.isEmpty()) {
            proxyUsable = isPlainHost(server) && port >= 1 && port <= 65535;
            proxy = net::Proxy{server, port, useAuth, user, password};
        }
    } else {
        outputToTextarea(QStringLiteral("Proxy: None"), level.log);
    }

    Outcome out;
    QString logged;
    if (!proxyUsable || !net::isWebAddress(address)) {
        out.text = kConnectionError;
        logged = out.text;
    } else {
        const auto timeout = std::chrono::milliseconds(qint64(level.timeout) * 1000);
        const net::HttpReply reply = net::httpGet(address.toUtf8(), proxy, timeout, level.deadline, level.maxBytes);
        if (proxyRefused(reply, !proxy.server.isEmpty())) {
            s_proxyRefusedInAction = s_promptScopes > 0;
            platform::services().messageBox(modLanguages::getCaption(QStringLiteral("MSG_CONNECTION03")));
            out.text = modLanguages::getCaption(QStringLiteral("MSG_CONNECTION04"));
            logged = out.text;
            frmProxy::instance()->Show();
        } else if (!reply.complete) {
            out.text = kConnectionError;
            logged = out.text;
        } else if (reply.status == 301 || reply.status == 302) {
            const QString next = QString::fromUtf8(reply.location);
            if (next.compare(address, Qt::CaseInsensitive) == 0) {
                out.text = modLanguages::getCaption(QStringLiteral("MSG_CONNECTION02"));
                logged = out.text;
            } else if (redirects < 10) {
                out = fetchLevel(next, level, redirects + 1);
                logged = level.picture ? QString() : out.text;
            } else {
                out.text = modLanguages::getCaption(QStringLiteral("MSG_CONNECTION01"));
                logged = out.text;
            }
        } else {
            out.body = reply.body;
            out.headers = reply.headers;
            out.text = QString::fromUtf8(reply.body);
            out.ok = reply.status == 200;
            logged = out.text;
            if (level.picture && out.ok)
                out.picture = decodePicture(reply.body);
        }
    }
    if (level.log) {
        outputToTextarea(QString(), level.log);
        outputToTextarea(QString(), level.log);
        outputToTextarea(loggedReply(logged), level.log);
    }
    return out;
}

Outcome fetchTop(const QString& address, QPlainTextEdit* log, int redirects, int timeoutSeconds, bool picture)
{
    // A fetch started while another waits (say, from a tick during its message box)
    // sends nothing and shows nothing.
    if (s_busy)
        return Outcome{kConnectionError, {}, false, nullptr, {}};
    // The user was told once in this action: the proxy is not asked again.
    if (s_proxyRefusedInAction)
        return Outcome{modLanguages::getCaption(QStringLiteral("MSG_CONNECTION04")), {}, false, nullptr, {}};
    FetchScope scope;
    const int timeout = std::max(1, timeoutSeconds);
    const Level level{log, timeout, net::Clock::now() + std::chrono::seconds(2 * timeout),
                      picture ? kMaxPictureReply : kMaxTextReply, picture};
    return fetchLevel(address, level, std::max(0, redirects));
}

} // namespace

WebReply fetchURL(const QString& address, QPlainTextEdit* log, int timeoutSeconds)
{
    Outcome out = fetchTop(address, log, 0, timeoutSeconds, false);
    return WebReply{out.text, out.body, out.ok, out.headers};
}

QString getURLSource(const QString& address, QPlainTextEdit* log, int redirects, int timeoutSeconds)
{
    return fetchTop(address, log, redirects, timeoutSeconds, false).text;
}

PicturePtr getPictureSource(const QString& address, QPlainTextEdit* log, int redirects, int timeoutSeconds)
{
    return fetchTop(address, log, redirects, timeoutSeconds, true).picture;
}

void getProxySettings(bool& useProxy, QString& server, int& port, bool& useAuth, QString& user, QString& password)
{
    useAuth = modQuorlan::getPrefsData(QStringLiteral("bProxyAuth"), QStringLiteral("False"))
                  .compare(QLatin1String("True"), Qt::CaseInsensitive)
        == 0;
    user = modQuorlan::getPrefsData(QStringLiteral("sProxyUser"), QString());
    password = modQuorlan::getPrefsData(QStringLiteral("sProxyPass"), QString());
    const QString mode = modQuorlan::getPrefsData(QStringLiteral("iProxy"), QStringLiteral("1"));
    if (mode == QLatin1String("0") || mode == QLatin1String("1")) {
        useProxy = false;
    } else if (mode == QLatin1String("3")) {
        useProxy = true;
        server = modQuorlan::getPrefsData(QStringLiteral("sProxyServer"), QString());
        port = cInt(modQuorlan::getPrefsData(QStringLiteral("iProxyPort"), QStringLiteral("80")));
        useAuth = cBool(modQuorlan::getPrefsData(QStringLiteral("bProxyAuth"), QStringLiteral("False")));
    }
}

ProxySettings proxySettings()
{
    ProxySettings p;
    getProxySettings(p.useProxy, p.server, p.port, p.useAuth, p.user, p.password);
    return p;
}

bool isConnected()
{
    return platform::services().networkAvailable();
}

void outputToTextarea(const QString& line, QPlainTextEdit* log)
{
    if (!log)
        return;
    // Appended as plain text at the end, whatever the user did to the area.
    QTextCursor end(log->document());
    end.movePosition(QTextCursor::End);
    end.insertText(line + QLatin1Char('\n'));
}

bool fetchInProgress()
{
    return s_busy;
}

OneProxyPrompt::OneProxyPrompt()
{
    ++s_promptScopes;
}

OneProxyPrompt::~OneProxyPrompt()
{
    if (--s_promptScopes == 0)
        s_proxyRefusedInAction = false;
}

} // namespace modUsefulFunctions
