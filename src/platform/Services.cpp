/*
 * Holds the one installed Services object. services() makes the desktop services on its first call
 * when none is installed, and also after setServices(nullptr).
 */
#include "platform/Services.h"

namespace platform {

Services::~Services() = default;

namespace {
std::unique_ptr<Services>& current()
{
    static std::unique_ptr<Services> instance;
    return instance;
}
} // namespace

Services& services()
{
    auto& s = current();
    if (!s)
        s = makeDesktopServices();
    return *s;
}

std::unique_ptr<Services> setServices(std::unique_ptr<Services> next)
{
    auto old = std::move(current());
    current() = std::move(next);
    return old;
}

} // namespace platform
