#pragma once

// Small fixtures shared by the book tests: a fresh program start with a settings store,
// pictures as file bytes, and book files.

#include "ProgramState.h"
#include "TestFiles.h"
#include "TestServices.h"
#include "app/modQuorlan.h"
#include "app/modVantrel.h"
#include "books/BooksFolder.h"
#include "books/ColoringBookFormat.h"
#include "languages/modLanguages.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>

namespace bookkit {

// A fresh process as far as the program's state goes, with a working settings store and
// the books folder unset.
inline void start()
{
    resetProgramState();
    modDoVantrel::doVantrel();
    modLanguages::setMessages();
    modQuorlan::setDBPaths();
    QDir().mkpath(QFileInfo(modQuorlan::DBPrefs).absolutePath());
    modQuorlan::createDatabase();
    modColoringbook::BookFolder.clear();
}

// One test case's program: its own test services and a fresh start, put back at the end.
struct Session {
    ScopedTestServices services;
    Session() { start(); }
    ~Session() { resetProgramState(); }
};

// An image of flat blocks (easy to compare after scaling) with a one-pixel black frame.
inline QImage blocks(int w, int h, quint32 seed = 1)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const QColor colours[] = {QColor(220, 40, 40), QColor(40, 160, 60), QColor(40, 80, 220), QColor(250, 200, 30)};
    for (int i = 0; i < 4; ++i)
        p.fillRect(QRect((i % 2) * w / 2, (i / 2) * h / 2, w / 2, h / 2), colours[(i + seed) % 4]);
    p.setPen(Qt::black);
    p.drawRect(0, 0, w - 1, h - 1);
    return image;
}

inline QByteArray encode(const QImage& image, const char* format = "PNG")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline QByteArray png(int w, int h, quint32 seed = 1)
{
    return encode(blocks(w, h, seed));
}

inline bool writeBook(const QString& path, const QByteArray& name, const QByteArray& thumb, int pages)
{
    QList<QByteArray> list;
    for (int i = 0; i < pages; ++i)
        list << png(40, 30, quint32(i));
    return writeFile(path, modColoringbook::makeBookBytes(name, thumb, list));
}

} // namespace bookkit
