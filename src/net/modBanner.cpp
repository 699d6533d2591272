#include "net/modBanner.h"

#include "app/modUsefulFunctions.h"
#include "app/modVantrel.h"
#include "net/WebAddress.h"
#include "net/WebFetch.h"
#include "platform/Anchors.h"
#include "platform/Services.h"
#include "platform/Widgets.h"

#include <QTimer>
#include <algorithm>

namespace modBanner {

std::vector<std::shared_ptr<clsBanner>> bannerArray;
std::vector<bool> bannerFailed;
int bannerIndex = 0;
bool bannerShuffle = false;
bool bannerRotate = false;
int bannerRotateSeconds = 0;
int iTimBanner = 0;
int iOrigTop = 0;
int iOrigLeft = 0;

void resetState()
{
    bannerArray.clear();
    bannerFailed.clear();
    bannerIndex = 0;
    bannerShuffle = false;
    bannerRotate = false;
    bannerRotateSeconds = 0;
    iTimBanner = 0;
    iOrigTop = 0;
    iOrigLeft = 0;
}

namespace {

bool is(QStringView text, const char* word)
{
    return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

int side(QStringView value)
{
    return std::clamp(modUsefulFunctions::cInt(value.toString()), 0, kMaxSide);
}

// Each pair of a record as key and value; text after a second "=" is dropped and a
// pair without "=" is no pair.
template <class Apply>
void readPairs(QStringView record, Apply apply)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype comma = record.indexOf(QLatin1Char(','), from);
        const QStringView pair = record.mid(from, (comma < 0 ? record.size() : comma) - from);
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            const QStringView rest = pair.sliced(eq + 1);
            const qsizetype eq2 = rest.indexOf(QLatin1Char('='));
            apply(pair.left(eq), eq2 < 0 ? rest : rest.left(eq2));
        }
        if (comma < 0)
            return;
        from = comma + 1;
    }
}

void applySetting(QStringView rawKey, QStringView value)
{
    const QStringView key = rawKey.trimmed();
    if (is(key, "shuffle"))
        bannerShuffle = is(value, "true");
    else if (is(key, "rotate"))
        bannerRotate = is(value, "true");
    else if (is(key, "rotateseconds"))
        bannerRotateSeconds = modUsefulFunctions::cInt(value.toString());
    else if (is(key, "count")) {
        bannerArray.resize(size_t(std::clamp(modUsefulFunctions::cInt(value.toString()), 0, kMaxSlots)));
        bannerFailed.resize(bannerArray.size());
    }
}

void applyBannerKey(clsBanner& banner, QStringView key, QStringView value)
{
    if (is(key, "imageurl"))
        banner.ImageURL = value.toString();
    else if (is(key, "linkurl"))
        banner.LinkURL = value.toString();
    else if (is(key, "height"))
        banner.Height = side(value);
    else if (is(key, "width"))
        banner.Width = side(value);
    else if (is(key, "valign"))
        banner.vAlign = value.toString();
    else if (is(key, "halign"))
        banner.hAlign = value.toString();
}

void store(std::shared_ptr<clsBanner> banner)
{
    if (bannerIndex < 0 || bannerIndex >= kMaxSlots)
        return;
    if (int(bannerArray.size()) <= bannerIndex) {
        bannerArray.resize(size_t(bannerIndex) + 1);
        bannerFailed.resize(bannerArray.size());
    }
    bannerArray[size_t(bannerIndex)] = std::move(banner);
    ++bannerIndex;
}

void shuffle()
{
    bannerFailed.resize(bannerArray.size());
    for (int i = int(bannerArray.size()) - 1; i > 0; --i) {
        const auto j = size_t(platform::services().randomInt(0, i));
        std::swap(bannerArray[size_t(i)], bannerArray[j]);
        std::vector<bool>::swap(bannerFailed[size_t(i)], bannerFailed[j]);
    }
}

const clsBanner* shownBanner()
{
    if (bannerIndex < 0 || bannerIndex >= int(bannerArray.size()))
        return nullptr;
    return bannerArray[size_t(bannerIndex)].get();
}

// The first slot from `from` on, wrapping, that holds a banner whose picture has not
// failed in this run; -1 when none does.
int filledSlotFrom(int from)
{
    const int n = int(bannerArray.size());
    for (int step = 0; step < n; ++step) {
        const int i = (from + step) % n;
        if (bannerArray[size_t(i)] && !(size_t(i) < bannerFailed.size() && bannerFailed[size_t(i)]))
            return i;
    }
    return -1;
}

} // namespace

bool parseBannerList(const QString& reply)
{
    if (!reply.contains(QLatin1Char('|')))
        return false;
    // One pass over the reply, a record at a time; only a record that is read is copied,
    // without its line ends, so the list costs little more than the reply itself.
    QString record;
    qsizetype from = 0;
    for (int i = 0;; ++i) {
        const qsizetype bar = reply.indexOf(QLatin1Char('|'), from);
        const QStringView raw = QStringView(reply).mid(from, (bar < 0 ? reply.size() : bar) - from);
        // Past the last slot a banner record would be dropped: it is not read at all.
        if (raw.contains(QLatin1Char(',')) && (i == 0 || bannerIndex < kMaxSlots)) {
            record.clear();
            for (const QChar c : raw)
                if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
                    record.append(c);
            if (i == 0) {
                readPairs(record, applySetting);
            } else {
                auto banner = std::make_shared<clsBanner>();
                readPairs(record, [&](QStringView key, QStringView value) { applyBannerKey(*banner, key, value); });
                store(std::move(banner));
            }
        }
        if (bar < 0)
            return true;
        from = bar + 1;
    }
}

bool getBannerData()
{
    if (modVantrel::vantrelBannerURL.isEmpty())
        return false;
    const QString reply = modUsefulFunctions::getURLSource(modVantrel::vantrelBannerURL, nullptr, 0, 30);
    if (!parseBannerList(reply))
        modVantrel::vantrelBanner = false;
    if (bannerShuffle)
        shuffle();
    return modVantrel::vantrelBanner;
}

void sizeBanner(const BannerControls& c)
{
    const clsBanner* banner = shownBanner();
    if (!banner || !c.window || !c.frame || !c.image)
        return;
    const int statusHeight = c.status ? c.status->height() : 0;
    QRect frame(iOrigLeft, iOrigTop, c.window->width() - 40, 0);
    frame.setHeight(c.window->height() - frame.top() - statusHeight);

    const int w = banner->Width + 10;
    const int h = banner->Height + 10;
    int locks = anchors::locks(c.image);
    int x = 0;
    if (is(banner->hAlign, "left")) {
        x = frame.left();
        locks |= anchors::Left;
    } else if (is(banner->hAlign, "right")) {
        x = frame.left() + frame.width() - w;
        locks |= anchors::Right;
    }
    int y = 0;
    if (is(banner->vAlign, "top")) {
        y = frame.top();
        locks |= anchors::Top;
    } else if (is(banner->vAlign, "bottom")) {
        y = frame.top() + frame.height() - h;
        locks |= anchors::Bottom;
    }
    c.image->setGeometry(x, y, w, h);

    if (banner->Width < banner->Height) {
        if (is(banner->hAlign, "left"))
            frame.moveLeft(frame.left() + banner->Width + 20);
        frame.setWidth(frame.width() - (banner->Width + 20));
    } else {
        if (is(banner->vAlign, "top"))
            frame.moveTop(frame.top() + banner->Height + 20);
        frame.setHeight(frame.height() - (banner->Height + 20));
    }
    // However large the banner, the frame keeps a place of its own.
    frame.setWidth(std::max(1, frame.width()));
    frame.setHeight(std::max(1, frame.height()));
    c.frame->setGeometry(frame);

    // Locks are only ever added, and recorded at the banner's new place.
    if (locks)
        anchors::lock(c.image, locks);
}

void loadBanner(const BannerControls& c)
{
    const clsBanner* banner = shownBanner();
    if (!banner || !c.image)
        return;
    sizeBanner(c);
    PicturePtr picture = modUsefulFunctions::getPictureSource(banner->ImageURL, nullptr, 0, 5);
    // A picture that failed is not asked for again in this run: the rotation passes its
    // slot over, so a dead picture server costs one time-out per slot.
    if (!picture) {
        bannerFailed.resize(std::max(bannerFailed.size(), bannerArray.size()));
        bannerFailed[size_t(bannerIndex)] = true;
    }
    c.image->setImage(std::move(picture));
    c.image->setVisible(true);
}

bool startBanners(const BannerControls& c, QTimer* timBanner)
{
    if (c.frame) {
        iOrigTop = c.frame->y();
        iOrigLeft = c.frame->x();
    }
    if (!modVantrel::vantrelBanner) {
        if (c.image)
            c.image->setVisible(false);
        return false;
    }
    if (!getBannerData())
        return false;
    // A list whose slots hold no banner shows none; otherwise the first that holds one.
    const int first = filledSlotFrom(0);
    if (first < 0)
        return false;
    bannerIndex = first;
    iTimBanner = 0;
    loadBanner(c);
    if (c.image)
        c.image->setVisible(true);
    if (bannerRotate && timBanner) {
        timBanner->setInterval(1000);
        timBanner->setSingleShot(false);
        timBanner->start();
    }
    return true;
}

void handleTimBanner(const BannerControls& c)
{
    // A tick during a fetch (its message box runs the event loop) waits for the next one.
    if (modUsefulFunctions::fetchInProgress())
        return;
    ++iTimBanner;
    if (iTimBanner < bannerRotateSeconds)
        return;
    iTimBanner = 0;
    int next = bannerIndex + 1;
    if (next >= int(bannerArray.size()))
        next = 0;
    next = filledSlotFrom(next);
    if (next < 0)
        return;
    bannerIndex = next;
    loadBanner(c);
}

void handleBannerMousedown()
{
    const clsBanner* banner = shownBanner();
    if (banner && net::isWebAddress(banner->LinkURL))
        platform::services().openUrl(banner->LinkURL);
}

} // namespace modBanner
