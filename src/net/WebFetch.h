#pragma once

#include "platform/Picture.h"

#include <QByteArray>
#include <QString>

class QPlainTextEdit;

// The program's one way onto the network: a blocking GET over libcurl through the
// user's proxy. Nothing here runs the event loop while a request is on its way.
namespace modUsefulFunctions {

// Largest reply read: a text reply and a picture. Past these the fetch fails.
constexpr qint64 kMaxTextReply = 8 * 1024 * 1024;
constexpr qint64 kMaxPictureReply = 4 * 1024 * 1024;
// Largest banner picture, checked before it is decoded.
constexpr int kMaxPictureSide = 4096;

// One fetch with its outcome: the text getURLSource returns, the body as received, and
// whether it was a complete reply with status 200 (the only one worth installing).
struct WebReply {
    QString text;
    QByteArray body;
    bool ok = false;
    QByteArray headers; // the status line and headers of the reply the body came with
};

// The body of a GET of the address (blanks sent as "%20"), following up to ten redirects,
// or an error text: "Connection Error", or the too-many / infinite redirect messages, or
// the authentication message when the proxy refuses the credentials (401 or 407 from the
// proxy itself). The log area, when given, gets the fetch's log.
// The whole call takes at most about twice the time-out.
WebReply fetchURL(const QString& address, QPlainTextEdit* log, int timeoutSeconds);
QString getURLSource(const QString& address, QPlainTextEdit* log, int redirects, int timeoutSeconds);
// A PNG, JPEG or GIF picture of at most 4096 x 4096 from a complete 200 reply, or null.
PicturePtr getPictureSource(const QString& address, QPlainTextEdit* log, int redirects, int timeoutSeconds);

// The proxy to use as the settings say; the outputs keep the caller's values for an
// unknown mode.
void getProxySettings(bool& useProxy, QString& server, int& port, bool& useAuth, QString& user, QString& password);
// The same, started from no proxy, no server, port 0, no authentication.
struct ProxySettings {
    bool useProxy = false;
    QString server;
    int port = 0;
    bool useAuth = false;
    QString user;
    QString password;
};
ProxySettings proxySettings();
bool isConnected();
void outputToTextarea(const QString& line, QPlainTextEdit* log);
// True while a fetch is on its way (a message box of the fetch may be showing).
bool fetchInProgress();

// While one lives, the fetches of one user action tell of refused proxy credentials once:
// the first refusal shows the message and the connection settings; the action's later
// fetches are not made and end as that one did.
class OneProxyPrompt {
public:
    OneProxyPrompt();
    ~OneProxyPrompt();
    OneProxyPrompt(const OneProxyPrompt&) = delete;
    OneProxyPrompt& operator=(const OneProxyPrompt&) = delete;
};

} // namespace modUsefulFunctions
