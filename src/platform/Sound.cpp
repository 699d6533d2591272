/*
 * Parses a RIFF/WAVE file by walking the chunks after its 12-byte header. The format comes from
 * the "fmt " chunk, and the place of the samples comes from the "data" chunk. The whole file is
 * kept, so the samples are later read in place by offset.
 */
#include "platform/Sound.h"

#include <QFile>
#include <QtEndian>

namespace {
quint32 le32(const QByteArray& d, qsizetype at) { return qFromLittleEndian<quint32>(d.constData() + at); }
quint16 le16(const QByteArray& d, qsizetype at) { return qFromLittleEndian<quint16>(d.constData() + at); }
} // namespace

SoundPtr Sound::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray d = file.readAll();
    if (d.size() < 12 || !d.startsWith("RIFF") || d.mid(8, 4) != "WAVE")
        return nullptr;

    auto sound = std::make_shared<Sound>();
    bool haveFormat = false;
    qsizetype at = 12;
    while (at + 8 <= d.size()) {
        const QByteArray id = d.mid(at, 4);
        const qsizetype size = le32(d, at + 4);
        const qsizetype body = at + 8;
        // A chunk that claims more bytes than the file has ends the walk, and chunks read before
        // it still count.
        if (size < 0 || body + size > d.size())
            break;
        if (id == "fmt " && size >= 16) {
            if (le16(d, body) != 1) // PCM only
                return nullptr;
            sound->m_channels = le16(d, body + 2);
            sound->m_sampleRate = int(le32(d, body + 4));
            sound->m_bits = le16(d, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            sound->m_pcmOffset = body;
            sound->m_pcmSize = size;
        }
        // Chunks are padded to an even length: a 15-byte chunk whose body starts at 20 puts the
        // next header at 36.
        at = body + size + (size & 1);
    }
    // A file with no "fmt " chunk or no "data" chunk is rejected here.
    if (!haveFormat || sound->m_pcmSize == 0 || sound->m_channels <= 0 || sound->m_sampleRate <= 0)
        return nullptr;
    sound->m_path = path;
    sound->m_data = d;
    return sound;
}
