/*
 * Resolves resource file names against the folder the platform services report. It loads pictures,
 * sounds and texts from that folder on first use and caches each result in its item. Items that
 * can be released add themselves to one list when built and remove themselves when destroyed, so
 * releaseAll reaches every live one.
 */
#include "resources/ResourceItem.h"

#include "platform/Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <vector>

namespace resources {

QString folder()
{
    const QString dir = platform::services().resourcesFolder();
    // A folder that is unset or is not a directory gives an empty path, which every loader takes
    // as nothing to load.
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return {};
    return dir;
}

QString pathOf(const QString& fileName)
{
    const QString dir = folder();
    return dir.isEmpty() ? QString() : QDir(dir).filePath(fileName);
}

PictureItem::PictureItem(QString fileName)
    : m_fileName(std::move(fileName))
{
}

PicturePtr PictureItem::get()
{
    // Only a loaded picture is cached, so a missing file is looked for again on each call.
    if (m_pic)
        return m_pic;
    const QString path = pathOf(m_fileName);
    if (!path.isEmpty())
        m_pic = Picture::load(path);
    return m_pic;
}

MaskedPictureItem::MaskedPictureItem(QString fileName, Companion companion)
    : m_fileName(std::move(fileName))
    , m_companion(companion)
{
}

PicturePtr MaskedPictureItem::get()
{
    if (m_pic)
        return m_pic;
    const QString path = pathOf(m_fileName);
    if (path.isEmpty())
        return nullptr;
    m_pic = Picture::load(path);
    if (!m_pic)
        return nullptr;
    // A given companion picture is copied over the mask from its top-left corner. Source
    // composition replaces the mask's pixels, alpha included, instead of blending onto them.
    PicturePtr mask = m_pic->ensureMask();
    if (PicturePtr companion = m_companion ? m_companion() : nullptr) {
        QPainter painter(&mask->image());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Drawn at its own size; what lies beyond the mask's edges is cut off.
        painter.drawImage(QPoint(0, 0), companion->image());
    }
    return m_pic;
}

namespace {
std::vector<ReleasableItem*>& releasables()
{
    // The list is a function-local static, so it exists before any static item's constructor adds
    // itself to it.
    static std::vector<ReleasableItem*> items;
    return items;
}
} // namespace

ReleasableItem::ReleasableItem()
{
    releasables().push_back(this);
}

ReleasableItem::~ReleasableItem()
{
    auto& items = releasables();
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
}

void releaseAll()
{
    for (ReleasableItem* item : releasables())
        item->release();
}

SoundItem::SoundItem(QString fileName)
    : m_fileName(std::move(fileName))
{
}

SoundPtr SoundItem::get()
{
    if (!m_loaded) {
        // The item is marked loaded before the attempt, so a missing or unreadable file is not
        // tried again.
        m_loaded = true;
        const QString path = pathOf(m_fileName);
        if (!path.isEmpty())
            m_permaSound = Sound::load(path);
    }
    return m_permaSound;
}

void SoundItem::release()
{
    m_permaSound.reset();
}

TextItem::TextItem(QString fileName)
    : m_fileName(std::move(fileName))
{
}

QByteArray TextItem::get()
{
    if (!m_loaded) {
        m_loaded = true;
        const QString path = pathOf(m_fileName);
        QFile file(path);
        if (!path.isEmpty() && file.open(QIODevice::ReadOnly))
            m_permaText = file.readAll();
    }
    return m_permaText;
}

void TextItem::release()
{
    m_permaText.clear();
}

} // namespace resources
