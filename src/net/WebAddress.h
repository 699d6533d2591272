#pragma once

#include <QString>

namespace net {
// An address taken from outside (a redirect, a banner, a link in a shown page) is used
// only when this holds: an absolute http or https address with a host, no user name or
// password, no control characters and no port outside 1..65535.
bool isWebAddress(const QString& address);
} // namespace net
