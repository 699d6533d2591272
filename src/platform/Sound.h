#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

// A short note clip loaded from the resources folder. Playing goes through the platform
// services, so tests never touch an audio device.
class Sound {
public:
    // Reads a RIFF/WAVE PCM file; null when it is missing or not such a file.
    static std::shared_ptr<Sound> load(const QString& path);

    const QString& path() const { return m_path; }
    const QByteArray& data() const { return m_data; }
    int sampleRate() const { return m_sampleRate; }
    int channels() const { return m_channels; }
    int bitsPerSample() const { return m_bits; }
    // Offset and size of the PCM samples inside data().
    qsizetype pcmOffset() const { return m_pcmOffset; }
    qsizetype pcmSize() const { return m_pcmSize; }

private:
    QString m_path;
    QByteArray m_data;
    int m_sampleRate = 0;
    int m_channels = 0;
    int m_bits = 0;
    qsizetype m_pcmOffset = 0;
    qsizetype m_pcmSize = 0;
};
using SoundPtr = std::shared_ptr<Sound>;
