#pragma once

#include "platform/Picture.h"
#include "platform/Sound.h"

#include <QByteArray>
#include <QString>

// The four kinds of resource item. Each item is a function-local static inside the
// accessor that bears the item's name; the item reads its file from the resources folder
// on first use and then hands out the value it holds.
namespace resources {

// The resources folder ("Resources" beside the executable's folder); empty when unknown.
QString folder();
// Full path of a file in the resources folder; empty when there is no folder.
QString pathOf(const QString& fileName);

// Picture: a failed load holds nothing, so every later call tries the file again.
class PictureItem {
public:
    explicit PictureItem(QString fileName);
    PicturePtr get();

private:
    QString m_fileName;
    PicturePtr m_pic;
};

// Picture with mask: after its own load the companion picture is drawn, unscaled, at the
// top-left corner of the picture's mask; it is not asked for when the picture fails.
class MaskedPictureItem {
public:
    using Companion = PicturePtr (*)();
    MaskedPictureItem(QString fileName, Companion companion);
    PicturePtr get();

private:
    QString m_fileName;
    Companion m_companion;
    PicturePtr m_pic;
};

// Items whose held value is released at quit.
class ReleasableItem {
public:
    ReleasableItem();
    virtual ~ReleasableItem();
    virtual void release() = 0;
};

// Sound: tried once per run; a failed load stays failed.
class SoundItem final : public ReleasableItem {
public:
    explicit SoundItem(QString fileName);
    SoundPtr get();
    void release() override;

private:
    QString m_fileName;
    bool m_loaded = false;
    SoundPtr m_permaSound;
};

// Text: all the bytes of the file, unchanged; tried once per run.
class TextItem final : public ReleasableItem {
public:
    explicit TextItem(QString fileName);
    QByteArray get();
    void release() override;

private:
    QString m_fileName;
    bool m_loaded = false;
    QByteArray m_permaText;
};

// Run after the event loop has returned: every sound and text item empties its slot.
void releaseAll();

} // namespace resources
