#include "net/WebAddress.h"

#include <QUrl>

namespace net {

bool isWebAddress(const QString& address)
{
    for (const QChar c : address)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    qsizetype rest = -1;
    if (address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        rest = 7;
    else if (address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        rest = 8;
    if (rest < 0)
        return false;
    // The authority ends at the first "/", "?" or "#"; credentials in it are refused,
    // whatever a URL parser would make of them.
    qsizetype end = address.size();
    for (const char stop : {'/', '?', '#', '\\'}) {
        const qsizetype at = address.indexOf(QLatin1Char(stop), rest);
        if (at >= 0 && at < end)
            end = at;
    }
    const QString authority = address.mid(rest, end - rest);
    if (authority.isEmpty() || authority.contains(QLatin1Char('@')))
        return false;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const int port = url.port();
    if (port == 0 || port > 65535)
        return false;
    // "host:" with no digits, or digits QUrl did not take, is no port we would use.
    const qsizetype colon = authority.lastIndexOf(QLatin1Char(':'));
    const qsizetype bracket = authority.lastIndexOf(QLatin1Char(']'));
    if (colon > bracket && port < 1)
        return false;
    return true;
}

} // namespace net
