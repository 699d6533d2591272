/*
 * Checks the book-maker dialog: its design texts, the name it proposes from a folder, choosing
 * pictures and a thumbnail through queued dialog answers, clearing, and saving. The save tests
 * write PNG pages into a temporary folder and may spoil some of them after they are chosen. They
 * then queue the save-dialog answer, trigger save, and read the written book back with
 * openBookPages and openBookListing to check pages, name, count and thumbnail. Refusals are
 * compared with refusedFilesMessage, and the dialog options recorded in the session's services are
 * checked field by field. Each test starts from a new Session and an emptied folder.
 */
#include "BookFixtures.h"
#include "FileSizeLimit.h"
#include "books/BookFiles.h"
#include "books/frmMakeBook.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <algorithm>

using namespace bookkit;
using namespace modColoringbook;

class TestMakeBook : public QObject {
    Q_OBJECT

    std::unique_ptr<Session> m_session;
    QTemporaryDir m_dir;

    TestServices& s() { return *m_session->services; }

    // Returns the text of every FileList row in order, so a test can compare against the paths it
    // chose.
    QStringList listed(frmMakeBook* w)
    {
        QStringList rows;
        for (int i = 0; i < w->FileList->count(); ++i)
            rows << w->FileList->item(i)->text();
        return rows;
    }

    // Three pictures in the folder "summer fun".
    QStringList summerFun()
    {
        // The blank in the folder name lets proposedName produce "SummerFun" from these pictures.
        const QString folder = m_dir.filePath("summer fun");
        QDir().mkpath(folder);
        QStringList files;
        for (int i = 0; i < 3; ++i) {
            files << folder + QString("/p%1.png").arg(i);
            // Widths 120, 121 and 122 plus a different last argument give each picture different
            // bytes.
            writeFile(files.last(), png(120 + i, 90, quint32(i)));
        }
        return files;
    }

private slots:
    void init()
    {
        m_session = std::make_unique<Session>();
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    void cleanup() { m_session.reset(); }

    void designTexts()
    {
        frmMakeBook* w = frmMakeBook::instance();
        QCOMPARE(w->windowTitle(), QString("Book Maker"));
        QCOMPARE(w->size(), QSize(600, 400));
        QCOMPARE(w->txtName->text(), QString("BookName"));
        QCOMPARE(w->cmbCompress->text(), QString("Save Book"));
        // A second instance() call must return the same window.
        QCOMPARE(frmMakeBook::instance(), w);
    }

    void proposedName_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        // Words of the last path component are joined with each first letter capitalised and the
        // other letters kept. So "ABC def" gives "ABCDef", a double blank adds no empty word, and
        // a trailing slash is ignored.
        QTest::newRow("words") << "/tmp/my animal pictures" << "MyAnimalPictures";
        QTest::newRow("one word") << "/home/a/summer" << "Summer";
        QTest::newRow("capitals kept") << "/x/ABC def" << "ABCDef";
        QTest::newRow("double blanks") << "/x/a  b" << "AB";
        QTest::newRow("trailing slash") << "/x/summer fun/" << "SummerFun";
    }

    void proposedName()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QCOMPARE(frmMakeBook::proposedName(folder), name);
    }

    void openImagesAndBrowse()
    {
        const QStringList files = summerFun();
        frmMakeBook* w = frmMakeBook::instance();

        // Choosing three files fills the list in the dialog's order and proposes the name.
        s().openFilesAnswers.push_back({files[2], files[0], files[1]});
        QTest::mouseClick(w->PushButton1, Qt::LeftButton);
        QCOMPARE(listed(w), (QStringList{files[2], files[0], files[1]}));
        QCOMPARE(w->txtName->text(), QString("SummerFun"));
        // On first use no folder is remembered yet, so initialFolder is empty.
        const platform::FileDialogOptions first = s().dialogs.last();
        QCOMPARE(first.title, QString("Select Files"));
        QCOMPARE(first.prompt, QString("Select Files:"));
        QCOMPARE(first.actionLabel, QString("Open Files"));
        QCOMPARE(first.cancelLabel, QString("Cancel"));
        QVERIFY(first.showHidden);
        QCOMPARE(first.initialFolder, QString());

        // Cancelling keeps everything; the dialog opens in the last folder.
        w->txtName->setText("Kept");
        // An empty list is the cancelled answer.
        s().openFilesAnswers.push_back({});
        w->PushButton1_Action();
        // The start folder is the folder of the files chosen last.
        QCOMPARE(s().dialogs.last().initialFolder, m_dir.filePath("summer fun"));
        QCOMPARE(listed(w).size(), 3);
        QCOMPARE(w->txtName->text(), QString("Kept"));

        // Choosing again replaces the list.
        s().openFilesAnswers.push_back({files[1]});
        w->PushButton1_Action();
        QCOMPARE(listed(w), QStringList{files[1]});

        // Browse takes one picture as the thumbnail and moves the start folder.
        const QString other = m_dir.filePath("thumbs/t.png");
        QDir().mkpath(m_dir.filePath("thumbs"));
        writeFile(other, png(20, 20));
        // Browse reads from openFileAnswers (single file), not openFilesAnswers.
        s().openFileAnswers.push_back(other);
        QTest::mouseClick(w->PushButton2, Qt::LeftButton);
        QCOMPARE(w->txtThumb->text(), other);
        QCOMPARE(s().dialogs.last().title, QString("Select Image"));
        QCOMPARE(s().dialogs.last().prompt, QString("Select Image"));
        QCOMPARE(s().dialogs.last().actionLabel, QString("Open Image"));
        s().openFileAnswers.push_back(QString());
        w->PushButton2_Action();
        // A cancelled Browse keeps the thumbnail but still opens in the thumbnail's folder, which
        // shows Browse moved the shared start folder.
        QCOMPARE(s().dialogs.last().initialFolder, m_dir.filePath("thumbs"));
        QCOMPARE(w->txtThumb->text(), other);

        // Revert empties name, thumbnail and list; the status and start folder stay.
        w->txtStatus->setText("Saved before");
        QTest::mouseClick(w->cmdClear, Qt::LeftButton);
        QCOMPARE(w->txtName->text(), QString());
        QCOMPARE(w->txtThumb->text(), QString());
        QCOMPARE(w->FileList->count(), 0);
        QCOMPARE(w->txtStatus->text(), QString("Saved before"));
        s().openFilesAnswers.push_back({});
        w->PushButton1_Action();
        // After revert the pictures dialog still opens in "thumbs", so clearing does not reset the
        // start folder.
        QCOMPARE(s().dialogs.last().initialFolder, m_dir.filePath("thumbs"));
    }

    void saveBook_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("thumb");      // "", "picture", "relative", "missing", "text"
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("spoil");      // pages spoiled after choosing: "<i>:deleted" or "<i>:text", ","-separated
        QTest::addColumn<QString>("typed");      // file name answered by the dialog
        QTest::addColumn<QString>("written");    // file name that must exist
        QTest::addColumn<QByteArray>("storedName");
        QTest::addColumn<QString>("suggested");  // the save dialog's suggested name
        QTest::addColumn<QString>("message");    // "" or "Thumbnail file not found" before the refusals

        // The typed name gains ".cb" when it lacks it, even after another extension ("sky.book"
        // becomes "sky.book.cb"). The suggested name is the book name plus ".cb".
        QTest::newRow("three pages") << "Sky" << "picture" << 3 << "" << "sky.cb" << "sky.cb" << QByteArray("Sky")
                                     << "Sky.cb" << "";
        QTest::newRow("name typed without extension")
            << "Sky" << "picture" << 1 << "" << "sky" << "sky.cb" << QByteArray("Sky") << "Sky.cb" << "";
        QTest::newRow("other extension still gets .cb")
            << "Sky" << "" << 1 << "" << "sky.book" << "sky.book.cb" << QByteArray("Sky") << "Sky.cb" << "";
        QTest::newRow("empty list") << "Empty" << "" << 0 << "" << "e.cb" << "e.cb" << QByteArray("Empty") << "Empty.cb"
                                    << "";
        QTest::newRow("deleted page is named and left out")
            << "Gap" << "picture" << 3 << "1:deleted" << "g.cb" << "g.cb" << QByteArray("Gap") << "Gap.cb" << "";
        QTest::newRow("text files are named and left out")
            << "Mixed" << "picture" << 4 << "0:text,2:text" << "m.cb" << "m.cb" << QByteArray("Mixed") << "Mixed.cb"
            << "";
        // In the suggested file name each "\n" and "\r" becomes "-". The stored name is the
        // expected bytes given here, followed by the "\n" that the listing check adds.
        QTest::newRow("name cannot break the file, nor make a path")
            << "A\nFILECB000000001B\r\nC FILECBFILECB000000001000000001" << "" << 2 << "" << "n.cb" << "n.cb"
            << QByteArray("ABC ") << "A-FILECB000000001B--C FILECBFILECB000000001000000001.cb" << "";
        // Slash, backslash and tab become "-" in the suggested name ("Bob-s Book-2-.cb"), while
        // the stored name keeps them.
        QTest::newRow("slashes in the name") << "Bob/s Book\\2\t" << "" << 1 << "" << "b.cb" << "b.cb"
                                             << QByteArray("Bob/s Book\\2\t") << "Bob-s Book-2-.cb" << "";
        QTest::newRow("missing thumbnail: named, empty field")
            << "T" << "missing" << 1 << "" << "t.cb" << "t.cb" << QByteArray("T") << "T.cb" << "";
        QTest::newRow("thumbnail that is no picture: named, empty field")
            << "T" << "text" << 1 << "" << "t.cb" << "t.cb" << QByteArray("T") << "T.cb" << "";
        QTest::newRow("no pages and a thumbnail that is no picture: the book is still written")
            << "T" << "text" << 0 << "" << "t.cb" << "t.cb" << QByteArray("T") << "T.cb" << "";
        // A relative thumbnail path produces its own "Thumbnail file not found" message and is not
        // listed among the refused files.
        QTest::newRow("relative thumbnail path is reported")
            << "T" << "relative" << 1 << "" << "t.cb" << "t.cb" << QByteArray("T") << "T.cb" << "Thumbnail file not found";
    }

    void saveBook()
    {
        QFETCH(QString, name);
        QFETCH(QString, thumb);
        QFETCH(int, pages);
        QFETCH(QString, spoil);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QByteArray, storedName);
        QFETCH(QString, suggested);
        QFETCH(QString, message);

        QStringList files;
        QList<QByteArray> bytes;
        for (int i = 0; i < pages; ++i) {
            files << m_dir.filePath(QString("page%1.png").arg(i));
            // Widths 200+i make every page unique, so a page read back identifies its source.
            bytes << png(200 + i, 150, quint32(i));
            QVERIFY(writeFile(files.last(), bytes.last()));
        }
        const QByteArray thumbBytes = png(64, 48, 7);
        QString thumbText;
        QStringList refused;
        // "missing" sets a path but writes no file; "text" writes a file that is not a picture.
        if (thumb == "picture" || thumb == "missing" || thumb == "text") {
            thumbText = m_dir.filePath("thumb.png");
            if (thumb == "picture")
                QVERIFY(writeFile(thumbText, thumbBytes));
            if (thumb == "text")
                QVERIFY(writeFile(thumbText, "just some words\n"));
        } else if (thumb == "relative") {
            thumbText = "thumb.png";
        }

        frmMakeBook* w = frmMakeBook::instance();
        // With zero pages the pictures dialog is never opened, so the list stays empty.
        if (pages > 0) {
            s().openFilesAnswers.push_back(files);
            w->PushButton1_Action();
        }
        w->txtName->setText(name);
        w->txtThumb->setText(thumbText);
        // Spoiled after they were chosen: each is named once and left out.
        QList<QByteArray> kept = bytes;
        QList<int> spoiled;
        for (const QString& item : spoil.split(',', Qt::SkipEmptyParts)) {
            const int i = item.section(':', 0, 0).toInt();
            if (item.endsWith("deleted"))
                QVERIFY(QFile::remove(files[i]));
            else
                QVERIFY(writeFile(files[i], "hello, I am only text\n"));
            spoiled << i;
        }
        // Indices are removed from highest to lowest so earlier removals don't shift later ones.
        // With "0:text,2:text" and four pages, removing 2 and then 0 leaves pages 1 and 3.
        std::sort(spoiled.begin(), spoiled.end());
        for (int k = int(spoiled.size()) - 1; k >= 0; --k)
            kept.removeAt(spoiled[k]);
        for (int i : spoiled)
            refused << files[i];
        // A missing or non-picture thumbnail is named after the spoiled pages.
        if (thumb == "missing" || thumb == "text")
            refused << thumbText;
        QStringList messages;
        // The thumbnail message, when expected, comes before the refusal message.
        if (!message.isEmpty())
            messages << message;
        if (!refused.isEmpty())
            messages << refusedFilesMessage(refused, false);

        s().saveFileAnswers.push_back(m_dir.filePath(typed));
        QTest::mouseClick(w->cmbCompress, Qt::LeftButton);

        const platform::FileDialogOptions o = s().dialogs.last();
        QCOMPARE(o.suggestedName, suggested);
        QCOMPARE(o.title, QString("Save As"));
        QCOMPARE(o.prompt, QString("Save As"));
        QCOMPARE(o.filter, QString("Coloring Book (*.cb)"));
        QCOMPARE(s().messages, messages);
        for (const QString& file : refused)
            QVERIFY(s().messages.last().contains(QDir::toNativeSeparators(file)));

        const QString path = m_dir.filePath(written);
        // The status shows the full path of the written file, including the added ".cb".
        QCOMPARE(w->txtStatus->text(), "Saved " + path);
        const QByteArray book = readFile(path);

        // The program's own readers get back the pictures that were kept, page for page.
        const QList<QByteArray> read = openBookPages(book);
        QCOMPARE(read.size(), kept.size());
        for (int i = 0; i < read.size(); ++i)
            QCOMPARE(trimPage(read[i]), kept[i]);
        const auto row = openBookListing(book);
        QVERIFY(row);
        // The listing's name field ends with a "\n" after the stored name.
        QCOMPARE(row->name, storedName + "\n");
        QCOMPARE(row->pageCount, int(kept.size()));
        QCOMPARE(row->thumbnail, thumb == "picture" ? thumbBytes : QByteArray());
        // Besides one field per kept page, the book has four more fields.
        QCOMPARE(splitFields(book).size(), kept.size() + 4);
    }

    // When every chosen file is refused no book is written and no file name is asked for.
    void nothingButNonPictures_data()
    {
        QTest::addColumn<QList<QByteArray>>("contents");
        QTest::newRow("one text file") << QList<QByteArray>{"plain words"};
        // An empty file and a complete book are refused as non-pictures just like plain text.
        QTest::newRow("text, empty file and a book")
            << QList<QByteArray>{"plain words", QByteArray(), makeBookBytes("B", {}, {png(9, 9)})};
    }

    void nothingButNonPictures()
    {
        QFETCH(QList<QByteArray>, contents);
        QStringList files;
        for (int i = 0; i < contents.size(); ++i) {
            files << m_dir.filePath(QString("f%1.txt").arg(i));
            QVERIFY(writeFile(files.last(), contents[i]));
        }
        frmMakeBook* w = frmMakeBook::instance();
        s().openFilesAnswers.push_back(files);
        w->PushButton1_Action();
        w->txtStatus->setText("before");
        // The dialog count is taken before saving; an unchanged count proves that no save dialog
        // opened, so the queued answer stays unused.
        const int dialogs = int(s().dialogs.size());
        s().saveFileAnswers.push_back(m_dir.filePath("none.cb"));
        w->cmbCompress_Action();
        QCOMPARE(s().messages, QStringList{refusedFilesMessage(files, true)});
        QVERIFY(s().messages.first().startsWith("No book was written."));
        QCOMPARE(int(s().dialogs.size()), dialogs);
        // The queued target is never created.
        QVERIFY(!QFile::exists(m_dir.filePath("none.cb")));
        QCOMPARE(w->txtStatus->text(), QString("before"));
    }

    // A file over 512 MB is refused by its size before it is read, and named apart.
    void tooLargeFilesNamedApart_data()
    {
        QTest::addColumn<bool>("withPicture");
        QTest::addColumn<QString>("message"); // %1 the text file, %2 the large one
        QTest::newRow("left out") << true
                                  << "These files are not pictures and were left out of the book:\n%1\n"
                                     "These files are too large and were left out of the book:\n%2";
        QTest::newRow("nothing left") << false
                                      << "No book was written. These files are not pictures:\n%1\n"
                                         "These files are too large:\n%2";
    }

    void tooLargeFilesNamedApart()
    {
        QFETCH(bool, withPicture);
        QFETCH(QString, message);
        QStringList files;
        if (withPicture) {
            files << m_dir.filePath("page.png");
            QVERIFY(writeFile(files.last(), png(20, 20)));
        }
        const QString text = m_dir.filePath("notes.txt");
        QVERIFY(writeFile(text, "plain words"));
        const QString huge = m_dir.filePath("huge.png");
        QFile big(huge);
        QVERIFY(big.open(QIODevice::WriteOnly));
        big.write(png(20, 20));
        // Resizing extends the file to 600 MiB without writing its data. The file still begins
        // with real PNG bytes, so only its size can cause the refusal.
        QVERIFY(big.resize(600ll * 1024 * 1024)); // sparse
        big.close();
        files << text << huge;

        frmMakeBook* w = frmMakeBook::instance();
        s().openFilesAnswers.push_back(files);
        w->PushButton1_Action();
        const QString target = m_dir.filePath("made.cb");
        s().saveFileAnswers.push_back(target);
        w->cmbCompress_Action();
        // Non-pictures are named before too-large files, and the wording changes when nothing is
        // left to write.
        QCOMPARE(s().messages, QStringList{message.arg(QDir::toNativeSeparators(text), QDir::toNativeSeparators(huge))});
        // The book is written only when the one real picture remains.
        QCOMPARE(QFile::exists(target), withPicture);
        if (withPicture)
            QCOMPARE(openBookPages(readFile(target)).size(), 1);
    }

    void saveBookCancelledOrFailed_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled") << true;
        QTest::newRow("write fails") << false;
    }

    void saveBookCancelledOrFailed()
    {
        QFETCH(bool, cancel);
        const QString target = m_dir.filePath("old.cb");
        // An existing book at the target must survive both a cancel and a failed write byte for
        // byte.
        const QByteArray old = makeBookBytes("Old", QByteArray(), {png(10, 10)});
        QVERIFY(writeFile(target, old));
        QStringList files;
        for (int i = 0; i < 4; ++i) {
            files << m_dir.filePath(QString("big%1.png").arg(i));
            // Each page is a 300×300 PNG padded with 4096 bytes, so four of them exceed the
            // 8192-byte limit below.
            QVERIFY(writeFile(files.last(), png(300, 300, quint32(i)) + QByteArray(4096, 'x')));
        }
        frmMakeBook* w = frmMakeBook::instance();
        s().openFilesAnswers.push_back(files);
        w->PushButton1_Action();
        w->txtStatus->setText("before");
        s().saveFileAnswers.push_back(cancel ? QString() : target);
        {
            FileSizeLimit limit(8192); // the new book is larger: its write fails
            w->cmbCompress_Action();
        }
        QCOMPARE(readFile(target), old);
        QCOMPARE(w->txtStatus->text(), QString("before"));
        // Only "old.cb" matches "old.cb*", so no temporary or partial file is left beside the
        // target.
        QCOMPARE(QDir(m_dir.path()).entryList({"old.cb*"}, QDir::Files | QDir::Hidden), QStringList{"old.cb"});
        if (cancel)
            QVERIFY(s().messages.isEmpty());
        else
            QCOMPARE(s().messages, QStringList{"The book could not be written.\n" + target});
    }
};

QTEST_MAIN(TestMakeBook)
#include "tst_makebook.moc"
