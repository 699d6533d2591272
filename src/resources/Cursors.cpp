/*
 * Looks up cursor pictures compiled into the program and wraps each one in a QCursor, using the
 * hot spot stored in the picture's text keys. CursorItem keeps one found cursor for the run. Each
 * of the three tool cursors owns its own static item.
 */
#include "resources/Cursors.h"

#include <QImage>
#include <QPixmap>

// Q_INIT_RESOURCE cannot sit inside a namespace.
static void initCursorResources()
{
    // The static initialiser makes the resource registration run once, on the first lookup.
    static const bool done = [] {
        Q_INIT_RESOURCE(cursors);
        return true;
    }();
    (void)done;
}

namespace resources {

CursorPtr cursorResource(int number)
{
    initCursorResources();
    // The hot spot travels with the picture, as the text keys "HotspotX" and "HotspotY".
    const QImage image(QStringLiteral(":/cursors/cursor%1.png").arg(number));
    if (image.isNull())
        return nullptr;
    bool okX = false;
    bool okY = false;
    const int hotX = image.text(QStringLiteral("HotspotX")).toInt(&okX);
    const int hotY = image.text(QStringLiteral("HotspotY")).toInt(&okY);
    const QPixmap pixmap = QPixmap::fromImage(image);
    if (pixmap.isNull())
        return nullptr;
    // When either key is missing or is not a number, the cursor gets QCursor's default hot spot at
    // the picture's centre.
    return okX && okY ? std::make_shared<QCursor>(pixmap, hotX, hotY) : std::make_shared<QCursor>(pixmap);
}

CursorItem::CursorItem(int number, Lookup lookup)
    : m_number(number)
    , m_lookup(lookup)
{
}

CursorPtr CursorItem::get()
{
    // Only a non-null result is kept, so a lookup that found nothing is repeated on the next call.
    if (!m_permacursor && m_lookup)
        m_permacursor = m_lookup(m_number);
    return m_permacursor;
}

void CursorItem::release()
{
    m_permacursor.reset();
}

CursorPtr XMLcursorStamp()
{
    static CursorItem item(168);
    return item.get();
}

CursorPtr XMLcursorBucket()
{
    static CursorItem item(169);
    return item.get();
}

CursorPtr XMLcursorCrayon()
{
    static CursorItem item(170);
    return item.get();
}

} // namespace resources
