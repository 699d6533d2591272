#include "TestServices.h"
#include "resources/SongResources.h"

#include <QDir>
#include <QImage>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <complex>
#include <vector>

using namespace resources;

namespace {

struct PictureCase {
    const char* item;
    PicturePtr (*accessor)();
    const char* file;
    const char* companionFile; // null for a plain picture
};

const PictureCase pictures[] = {
    {"v_1_0402", &v_1_0402, "v_1_0402.png", "v_1_0402Mask.png"},
    {"v_1_05012", &v_1_05012, "v_1_05012.png", "v_1_0501Mask1.png"},
    {"Cloudy", &Cloudy, "Cloudy.png", nullptr},
    {"teapot48", &teapot48, "teapot48.png", nullptr},
    {"Women_4", &Women_4, "Women_4.png", nullptr},
    {"mouse48", &mouse48, "mouse48.png", nullptr},
    {"cow48", &cow48, "cow48.png", nullptr},
    {"smile48", &smile48, "smile48.png", nullptr},
    {"v_1_0402Mask", &v_1_0402Mask, "v_1_0402Mask.png", nullptr},
    {"v_1_0501Mask1", &v_1_0501Mask1, "v_1_0501Mask1.png", nullptr},
};

struct NoteCase {
    const char* item;
    SoundPtr (*accessor)();
    double hz; // equal temperament, A4 = 440 Hz
};

const NoteCase notes[] = {
    {"noteG3", &noteG3, 196.00},   {"noteA3", &noteA3, 220.00},   {"noteB3", &noteB3, 246.94},
    {"noteC", &noteC, 261.63},     {"noteDb", &noteDb, 277.18},   {"noteD", &noteD, 293.66},
    {"noteEb", &noteEb, 311.13},   {"noteE", &noteE, 329.63},     {"noteF", &noteF, 349.23},
    {"noteGb", &noteGb, 369.99},   {"noteG", &noteG, 392.00},     {"noteAb", &noteAb, 415.30},
    {"noteA", &noteA, 440.00},     {"noteBb", &noteBb, 466.16},   {"noteB", &noteB, 493.88},
    {"noteC2", &noteC2, 523.25},   {"noteDb2", &noteDb2, 554.37}, {"noteD2", &noteD2, 587.33},
    {"noteEb2", &noteEb2, 622.25}, {"noteE2", &noteE2, 659.26},   {"noteF2", &noteF2, 698.46},
};

std::vector<double> samplesOf(const Sound& sound)
{
    std::vector<double> out(size_t(sound.pcmSize() / 2));
    const char* p = sound.data().constData() + sound.pcmOffset();
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = qFromLittleEndian<qint16>(p + 2 * i);
    return out;
}

// Fundamental by normalised autocorrelation: the first lag whose peak comes within 10% of
// the best one (so a doubled period never wins), refined by a parabola through its
// neighbours.
double pitchOf(const std::vector<double>& x, int rate, int from, int count)
{
    const int minLag = rate / 1200;
    const int maxLag = rate / 120;
    std::vector<double> r(size_t(maxLag + 2), 0.0);
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (int i = from; i < from + count - lag; ++i) {
            xy += x[size_t(i)] * x[size_t(i + lag)];
            xx += x[size_t(i)] * x[size_t(i)];
            yy += x[size_t(i + lag)] * x[size_t(i + lag)];
        }
        r[size_t(lag)] = (xx > 0 && yy > 0) ? xy / std::sqrt(xx * yy) : 0.0;
    }
    double best = 0;
    for (int lag = minLag; lag <= maxLag; ++lag)
        best = std::max(best, r[size_t(lag)]);
    for (int lag = minLag; lag <= maxLag; ++lag) {
        const double a = r[size_t(lag - 1)], b = r[size_t(lag)], c = r[size_t(lag + 1)];
        if (b >= 0.9 * best && b >= a && b >= c) {
            const double denom = a - 2 * b + c;
            const double shift = denom != 0 ? 0.5 * (a - c) / denom : 0.0;
            return rate / (lag + shift);
        }
    }
    return 0;
}

// Loudness as a listener hears it: RMS of the A-weighted signal over the first 300 ms, in dB
// relative to full scale. The standard analogue curve (poles at 20.6, 107.7, 737.9 and
// 12194 Hz) as six bilinear first-order sections with pre-warped poles, 0 dB at 1 kHz.
double aWeightedLoudness(const std::vector<double>& x, int rate)
{
    struct Section {
        double b0, b1, a1;
    };
    const double k = 2.0 * rate;
    std::vector<Section> sections;
    for (const double hz : {20.598997, 20.598997, 107.65265, 737.86223, 12194.217, 12194.217}) {
        const double a = k * std::tan(M_PI * hz / rate);
        const double a0 = k + a;
        if (hz < 1000.0)
            sections.push_back({k / a0, -k / a0, -(k - a) / a0}); // s / (s + a)
        else
            sections.push_back({a / a0, a / a0, -(k - a) / a0}); // a / (s + a)
    }
    const std::complex<double> z = std::polar(1.0, -2.0 * M_PI * 1000.0 / rate);
    std::complex<double> at1k = 1.0;
    for (const Section& s : sections)
        at1k *= (s.b0 + s.b1 * z) / (1.0 + s.a1 * z);
    const double gain = 1.0 / std::abs(at1k);

    std::vector<double> y(x.begin(), x.begin() + std::min<std::ptrdiff_t>(std::ptrdiff_t(x.size()), rate * 3 / 10));
    for (double& v : y)
        v /= 32768.0;
    for (const Section& s : sections) {
        double px = 0, py = 0;
        for (double& v : y) {
            py = s.b0 * v + s.b1 * px - s.a1 * py;
            px = v;
            v = py;
        }
    }
    double sum = 0;
    for (double v : y)
        sum += v * gain * v * gain;
    return 10.0 * std::log10(sum / double(y.size()));
}

double rms(const std::vector<double>& x, size_t from, size_t count)
{
    double sum = 0;
    for (size_t i = from; i < from + count; ++i)
        sum += x[i] * x[i];
    return std::sqrt(sum / double(count));
}

} // namespace

class TestSongResources : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_services = std::make_unique<ScopedTestServices>();
        (*m_services)->resources = sourceResourcesFolder();
    }
    void cleanup() { m_services.reset(); }

    void filesHaveTheirExactNames()
    {
        // Compared against the folder listing, so a file differing only in case fails too.
        const QStringList present = QDir(sourceResourcesFolder()).entryList(QDir::Files);
        for (const PictureCase& c : pictures)
            QVERIFY2(present.contains(QLatin1String(c.file)), c.file);
        for (const NoteCase& c : notes)
            QVERIFY2(present.contains(QLatin1String(c.item) + QLatin1String(".wav")), c.item);
    }

    void songPicture_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(pictures)); ++i)
            QTest::newRow(pictures[i].item) << i;
    }

    void songPicture()
    {
        QFETCH(int, index);
        const PictureCase& c = pictures[index];
        const PicturePtr pic = c.accessor();
        QVERIFY(pic);
        QCOMPARE(pic->width(), 48);
        QCOMPARE(pic->height(), 48);
        QCOMPARE(c.accessor().get(), pic.get());
        if (!c.companionFile)
            return;

        // The mask holds the companion's pixels: the file read on its own must agree.
        const PicturePtr mask = pic->mask();
        QVERIFY(mask);
        QCOMPARE(mask->width(), pic->width());
        QCOMPARE(mask->height(), pic->height());
        const QImage companion = QImage(sourceResourcesFolder() + '/' + QLatin1String(c.companionFile))
                                     .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(companion.size(), QSize(48, 48));
        for (int y = 0; y < 48; ++y) {
            const QRgb* m = mask->constScanLine(y);
            const auto* f = reinterpret_cast<const QRgb*>(companion.constScanLine(y));
            for (int x = 0; x < 48; ++x)
                QCOMPARE(colour::of(m[x]), colour::of(f[x]));
        }
        // The button shows in its middle and lets the panel show at its corners.
        QCOMPARE(colour::of(mask->constScanLine(24)[24]), colour::black);
        QCOMPARE(colour::of(mask->constScanLine(0)[0]), colour::white);
        QCOMPARE(colour::of(mask->constScanLine(47)[47]), colour::white);
    }

    void note_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(notes)); ++i)
            QTest::newRow(notes[i].item) << i;
    }

    void note()
    {
        QFETCH(int, index);
        const NoteCase& c = notes[index];
        const SoundPtr sound = c.accessor();
        QVERIFY(sound);
        QCOMPARE(c.accessor().get(), sound.get());
        QCOMPARE(sound->sampleRate(), 44100);
        QCOMPARE(sound->channels(), 1);
        QCOMPARE(sound->bitsPerSample(), 16);
        QVERIFY(sound->pcmSize() % 2 == 0);

        const std::vector<double> x = samplesOf(*sound);
        QVERIFY2(x.size() < 44100, "a note lasts under a second");
        QVERIFY(x.size() > 44100 / 4);

        double peak = 0;
        for (double v : x)
            peak = std::max(peak, std::abs(v));
        QVERIFY2(peak < 29205, "peak stays below -1 dBFS");   // no clipping
        QVERIFY2(peak > 8000, "loud enough to hear");
        // No click at either end, and the note dies away.
        QVERIFY(std::abs(x.front()) < 64);
        QCOMPARE(x.back(), 0.0);
        QVERIFY(rms(x, x.size() - 4410, 4410) < rms(x, 0, 4410) / 4);

        // Pitch over the first 200 ms, after the strike.
        const double hz = pitchOf(x, 44100, 441, 8820);
        QVERIFY2(std::abs(hz - c.hz) <= 0.01 * c.hz,
                 qPrintable(QStringLiteral("measured %1 Hz, expected %2 Hz").arg(hz).arg(c.hz)));
    }

    // Peak-normalised notes of a bar sound softer the lower they are; the notes are matched
    // by loudness instead, so a tune keeps one level from its lowest note to its highest.
    void notesAreEquallyLoud()
    {
        double quietest = 1e9;
        double loudest = -1e9;
        QString report;
        for (const NoteCase& c : notes) {
            const SoundPtr sound = c.accessor();
            QVERIFY(sound);
            const double level = aWeightedLoudness(samplesOf(*sound), sound->sampleRate());
            report += QStringLiteral(" %1 %2").arg(QLatin1String(c.item)).arg(level, 0, 'f', 2);
            quietest = std::min(quietest, level);
            loudest = std::max(loudest, level);
        }
        QVERIFY2(loudest - quietest <= 2.0, qPrintable(report));
        QVERIFY2(quietest > -30.0, qPrintable(report));
    }

    // The measure itself: a 1 kHz sine at full scale reads -3 dB, and a 200 Hz one about
    // 10.9 dB less, as the A curve has it.
    void loudnessMeasureFollowsTheACurve()
    {
        const auto sine = [](double hz) {
            std::vector<double> x(44100 / 2);
            for (size_t i = 0; i < x.size(); ++i)
                x[i] = 32767.0 * std::sin(2 * M_PI * hz * double(i) / 44100.0);
            return x;
        };
        const double at1k = aWeightedLoudness(sine(1000), 44100);
        const double at200 = aWeightedLoudness(sine(200), 44100);
        QVERIFY2(std::abs(at1k + 3.01) < 0.1, qPrintable(QString::number(at1k)));
        QVERIFY2(std::abs(at1k - at200 - 10.9) < 0.3, qPrintable(QString::number(at1k - at200)));
    }

private:
    std::unique_ptr<ScopedTestServices> m_services;
};

QTEST_MAIN(TestSongResources)
#include "tst_song_resources.moc"
