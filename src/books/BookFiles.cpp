#include "books/BookFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace modColoringbook {

QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

std::optional<BookListing> readBookListing(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray& marker = fieldMarker();
    constexpr qint64 chunk = 64 * 1024;
    QByteArray head;
    qsizetype searchFrom = 0;
    int markers = 0;
    while (markers < 3) {
        const QByteArray more = file.read(chunk);
        if (more.isEmpty())
            break; // end of file or read error: what was read counts
        head += more;
        for (;;) {
            const qsizetype at = head.indexOf(marker, searchFrom);
            if (at < 0) {
                // A marker may straddle the next chunk.
                searchFrom = qMax(searchFrom, head.size() - marker.size() + 1);
                break;
            }
            searchFrom = at + marker.size();
            if (++markers == 3) {
                head.truncate(searchFrom);
                break;
            }
        }
    }
    return openBookListing(head);
}

QString withSuffix(const QString& path, const QString& suffix)
{
    if (QFileInfo(path).fileName().endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
        return path;
    return path + QLatin1Char('.') + suffix;
}

QString withDefaultSuffix(const QString& path, const QString& suffix)
{
    if (!QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + suffix;
}

QByteArray cleanBookName(const QByteArray& name)
{
    QByteArray clean = name;
    clean.replace('\r', QByteArray());
    clean.replace('\n', QByteArray());
    // Removing one marker may join two halves into a new one.
    while (clean.contains(fieldMarker()))
        clean.replace(fieldMarker(), QByteArray());
    return clean;
}

QString numberedName(const QString& fileName, int n)
{
    if (n <= 1)
        return fileName;
    const QString number = QStringLiteral(" (%1)").arg(n);
    qsizetype dot = -1;
    if (fileName.endsWith(QLatin1String(".cb"), Qt::CaseInsensitive))
        dot = fileName.size() - 3;
    else if (const qsizetype last = fileName.lastIndexOf(QLatin1Char('.')); last > 0)
        dot = last;
    if (dot < 0)
        return fileName + number;
    return fileName.left(dot) + number + fileName.mid(dot);
}

CopyResult copyAsNewFile(const QString& source, const QString& folder, QString& written)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return CopyResult::SourceUnreadable;
    const QString name = QFileInfo(source).fileName();
    const QDir dir(folder);
    QFile out;
    for (int n = 1; n < 10000; ++n) {
        out.setFileName(dir.filePath(numberedName(name, n)));
        if (out.exists())
            continue;
        // Unbuffered: a short write on a full disk must show in write()'s count.
        if (out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            break;
        if (!out.exists())
            return CopyResult::Failed; // not a name clash: the folder refuses the file
    }
    if (!out.isOpen())
        return CopyResult::Failed;

    bool ok = true;
    while (ok && !in.atEnd()) {
        const QByteArray block = in.read(1 << 20);
        if (block.isEmpty() && in.error() != QFileDevice::NoError)
            ok = false;
        else if (out.write(block) != block.size())
            ok = false;
        if (block.isEmpty())
            break;
    }
    ok = ok && in.error() == QFileDevice::NoError && out.flush();
    out.close();
    if (!ok || out.error() != QFileDevice::NoError) {
        out.remove(); // never leave half a book behind
        return CopyResult::Failed;
    }
    written = QFileInfo(out.fileName()).fileName();
    return CopyResult::Copied;
}

} // namespace modColoringbook
