/*
 * Gathers small helpers: data folders derived from the platform services and the brand's program
 * name, text-to-number and text-to-boolean conversions, zero padding, and a picture scaler. cInt
 * reads a leading number with leadingNumber and clamps it to int with toInt; resizeImage picks a
 * target size, shrinks it into optional bounds, then paints the source stretched into a new
 * picture.
 */
#include "app/modUsefulFunctions.h"

#include "app/modVantrel.h"
#include "platform/Services.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <cmath>
#include <limits>

namespace modUsefulFunctions {

QString getApplicationData()
{
    return platform::services().userDataFolder();
}

QString getPreferences()
{
    return getApplicationData();
}

QString getSharedApplicationData()
{
    // The store edition keeps everything in the per-user folder.
    if (modVantrel::vantrelAppStore)
        return getApplicationData();
    return platform::services().sharedDataFolder();
}

bool makeOwnerOnlyFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    QDir dir(path);
    // An existing folder counts as success and keeps whatever permissions it has.
    if (dir.exists())
        return true;
    if (!QDir().mkpath(path))
        return false;
    // Only the last folder gets owner-only permissions; parents that mkpath created keep the
    // default ones.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

QString programVersion(const QString& separator)
{
    return QString::number(TINTABEL_VERSION_MAJOR) + separator + QString::number(TINTABEL_VERSION_MINOR);
}

QString programFolderIn(const QString& dataFolder)
{
    // Empty when the data folder is unknown or the brand has not set a program name yet.
    if (dataFolder.isEmpty() || modVantrel::vantrelProgName.isEmpty())
        return {};
    return QDir(dataFolder).filePath(modVantrel::vantrelProgName);
}

QString getProgramFolder()
{
    const QString folder = programFolderIn(getApplicationData());
    if (folder.isEmpty())
        return {};
    makeOwnerOnlyFolder(folder);
    return folder;
}

namespace {
// Real to 32-bit integer: truncates toward zero and saturates at the range's ends.
int toInt(double value)
{
    // NaN gives 0; values beyond either end saturate, and int() truncates toward zero, so -2.7
    // gives -2.
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

// The number at the start of the text (leading blanks skipped), as a real.
double leadingNumber(const QString& text)
{
    // Characters outside Latin-1 become '?', which ends the number there.
    const QByteArray s = text.trimmed().toLatin1();
    qsizetype end = 0;
    if (end < s.size() && (s[end] == '+' || s[end] == '-'))
        ++end;
    const qsizetype digitsFrom = end;
    while (end < s.size() && std::isdigit(uchar(s[end])))
        ++end;
    if (end < s.size() && s[end] == '.') {
        ++end;
        while (end < s.size() && std::isdigit(uchar(s[end])))
            ++end;
    }
    // A bare sign, a bare dot or no digits at all, as in "abc" or "+.", gives 0.
    if (end == digitsFrom || (end == digitsFrom + 1 && s[digitsFrom] == '.'))
        return 0.0;
    // An exponent counts only when digits follow it, so "3e" reads as 3 and "12.5e2x" as 1250.
    if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
        qsizetype e = end + 1;
        if (e < s.size() && (s[e] == '+' || s[e] == '-'))
            ++e;
        if (e < s.size() && std::isdigit(uchar(s[e]))) {
            while (e < s.size() && std::isdigit(uchar(s[e])))
                ++e;
            end = e;
        }
    }
    return std::strtod(s.left(end).constData(), nullptr);
}
} // namespace

int cInt(const QString& text)
{
    return toInt(leadingNumber(text));
}

bool cBool(const QString& text)
{
    const QString lower = text.toLower();
    return lower == QLatin1String("true") || lower == QLatin1String("1") || lower == QLatin1String("-1");
}

QString PadZero(const QString& text, int length)
{
    QString result = text;
    // Example: "7" with length 3 gives "007"; a longer text is returned unchanged.
    while (result.size() < length)
        result.prepend(QLatin1Char('0'));
    return result;
}

PicturePtr resizeImage(const Picture& source, int w, int h, bool keepAspect, int maxW, int maxH)
{
    return resizeImage(source.toDisplayImage(), w, h, keepAspect, maxW, maxH);
}

PicturePtr resizeImage(const QImage& source, int w, int h, bool keepAspect, int maxW, int maxH)
{
    // A null or empty source counts as 1x1, so the scale factors never divide by zero.
    const int sw = qMax(1, source.width());
    const int sh = qMax(1, source.height());
    double f = 0.0;
    int nw = w;
    int nh = h;
    if (keepAspect) {
        // The longer side decides: a 200x100 source with w 50 gives f 0.25 and 50x25. Without
        // keepAspect f stays 0, so any bound the size exceeds sends the loop straight to the
        // direct fit.
        f = sh < sw ? double(w) / sw : double(h) / sh;
        nw = toInt(sw * f);
        nh = toInt(sh * f);
    }
    if (maxW > 0 || maxH > 0) {
        // Each round shrinks by f/50 of the current size; the example's 50x25 with f 0.25 loses
        // only fractions, which truncate to 0 and count as stuck.
        while (nw > maxW || nh > maxH) {
            const int stepW = toInt((nw / 50.0) * f);
            const int stepH = toInt((nh / 50.0) * f);
            const bool stuck = (nw > maxW && stepW <= 0) || (nh > maxH && stepH <= 0);
            const bool overshoot = nw - stepW < 1 || nh - stepH < 1;
            if (stuck || overshoot) {
                // The stepwise shrink cannot get there: fit straight into the bounds.
                const double g = std::min(double(qMax(1, maxW)) / qMax(1, nw), double(qMax(1, maxH)) / qMax(1, nh));
                nw = toInt(nw * g);
                nh = toInt(nh * g);
                break;
            }
            nw -= stepW;
            nh -= stepH;
        }
    }
    // Never below 1x1, even when truncation or a tiny bound would give zero.
    nw = qMax(1, nw);
    nh = qMax(1, nh);
    auto result = Picture::create(nw, nh);
    QPainter painter(&result->image());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The source is stretched into the whole target with smooth sampling, so without keepAspect
    // its proportions can change.
    painter.drawImage(QRect(0, 0, nw, nh), source);
    return result;
}

void AdjustButtons(QWidget*)
{
}

} // namespace modUsefulFunctions
