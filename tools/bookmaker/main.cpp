// bookmaker OUT.cb NAME THUMBNAIL PAGE...
// Writes a colouring book: NAME (UTF-8), the thumbnail file's bytes and each page file's
// bytes, unchanged, in the order given. The target is replaced only once the book is whole.
#include "books/ColoringBookFormat.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

namespace {
bool readAll(const QString& path, QByteArray& out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bookmaker: cannot read %s\n", qPrintable(path));
        return false;
    }
    out = f.readAll();
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: bookmaker OUT.cb NAME THUMBNAIL PAGE...\n");
        return 2;
    }
    QByteArray thumbnail;
    if (!readAll(args.at(2), thumbnail))
        return 1;
    QList<QByteArray> pages;
    for (const QString& path : args.mid(3)) {
        QByteArray page;
        if (!readAll(path, page))
            return 1;
        if (page.contains(modColoringbook::fieldMarker())) {
            std::fprintf(stderr, "bookmaker: %s holds the field marker\n", qPrintable(path));
            return 1;
        }
        pages.append(page);
    }
    const QByteArray book = modColoringbook::makeBookBytes(args.at(1).toUtf8(), thumbnail, pages);

    QSaveFile out(args.at(0));
    if (!out.open(QIODevice::WriteOnly) || out.write(book) != book.size() || !out.commit()) {
        std::fprintf(stderr, "bookmaker: cannot write %s\n", qPrintable(args.at(0)));
        return 1;
    }
    std::printf("%s: %lld pages, %lld bytes\n", qPrintable(args.at(0)),
                static_cast<long long>(pages.size()), static_cast<long long>(book.size()));
    return 0;
}
