/*
 * The Book Maker window: the user picks picture files, a thumbnail and a name, and saves them as
 * one ".cb" book. Open Images fills the list with absolute paths and proposes a name from their
 * folder; Browse sets the thumbnail path; Revert empties the name, thumbnail and list. Save Book
 * gathers the listed files and the thumbnail, reports refused files, asks for a target, builds the
 * whole book in memory and writes it atomically. lastDir, set by either open dialog, is the start
 * folder of every dialog while it still names a folder.
 */
#include "books/frmMakeBook.h"

#include "app/ProgramHooks.h"
#include "app/modUsefulFunctions.h"
#include "books/BookFiles.h"
#include "languages/modLanguages.h"
#include "platform/Services.h"
#include "platform/Widgets.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
QString caption(const char* key)
{
    // Looks up the translated text for a caption key.
    return modLanguages::getCaption(QString::fromLatin1(key));
}
} // namespace

frmMakeBook* frmMakeBook::instance()
{
    return singleWindow(s_instance);
}

frmMakeBook::frmMakeBook()
{
    // Closing deletes the window; s_instance is a QPointer, so it then reads null.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmMakeBook"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(QStringLiteral("Book Maker"));
    // The fixed size matches the absolute positions given to every control below.
    setFixedSize(600, 400);

    PushButton1 = addControl<QPushButton>(QStringLiteral("PushButton1"), kNoIndex, this, {20, 14, 120, 22},
                                          QStringLiteral("Open Images"));
    FileList = addControl<QListWidget>(QStringLiteral("FileList"), kNoIndex, this, {20, 107, 560, 273});
    FileList->setSelectionMode(QAbstractItemView::SingleSelection);
    FileList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmbCompress = addControl<QPushButton>(QStringLiteral("cmbCompress"), kNoIndex, this, {152, 14, 120, 22},
                                          QStringLiteral("Save Book"));
    // The default button is also clicked by Return in either text box, connected at the end of the
    // constructor.
    cmbCompress->setDefault(true);
    txtName = addControl<QLineEdit>(QStringLiteral("txtName"), kNoIndex, this, {152, 48, 428, 22}, QStringLiteral("BookName"));
    StaticText1 = addControl<TextLabel>(QStringLiteral("StaticText1"), kNoIndex, this, {20, 48, 120, 20}, QStringLiteral("Name:"));
    StaticText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtThumb = addControl<QLineEdit>(QStringLiteral("txtThumb"), kNoIndex, this, {152, 73, 296, 22});
    StaticText2 = addControl<TextLabel>(QStringLiteral("StaticText2"), kNoIndex, this, {20, 73, 120, 20},
                                        QStringLiteral("Thumbnail:"));
    StaticText2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PushButton2 = addControl<QPushButton>(QStringLiteral("PushButton2"), kNoIndex, this, {460, 72, 120, 22},
                                          QStringLiteral("Browse"));
    cmdClear = addControl<QPushButton>(QStringLiteral("cmdClear"), kNoIndex, this, {284, 14, 120, 22}, QStringLiteral("Revert"));
    // A full-width line along the bottom edge; Save Book reports where the book was written here.
    txtStatus = addControl<QLineEdit>(QStringLiteral("txtStatus"), kNoIndex, this, {0, 378, 600, 22});

    // Tab order follows the controls top to bottom, left to right, ending at the status line.
    setTabOrder(PushButton1, FileList);
    setTabOrder(FileList, cmbCompress);
    setTabOrder(cmbCompress, txtName);
    setTabOrder(txtName, txtThumb);
    setTabOrder(txtThumb, PushButton2);
    setTabOrder(PushButton2, cmdClear);
    setTabOrder(cmdClear, txtStatus);

    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Action(); });
    connect(cmbCompress, &QPushButton::clicked, this, [this] { cmbCompress_Action(); });
    // Return in either text box acts on the default button.
    connect(txtName, &QLineEdit::returnPressed, cmbCompress, &QPushButton::click);
    connect(txtThumb, &QLineEdit::returnPressed, cmbCompress, &QPushButton::click);
    modProgramSpecific::ownByMainWindow(this);
}

QString frmMakeBook::startFolder() const
{
    // Empty when no pictures were chosen yet or the folder is gone, leaving the dialog its own
    // start folder.
    return !lastDir.isEmpty() && QFileInfo(lastDir).isDir() ? lastDir : QString();
}

QString frmMakeBook::proposedName(const QString& folder)
{
    // For the folder "/pics/my summer book" the name is "my summer book", which the loop makes "My
    // Summer Book" and the removal below makes "MySummerBook".
    QString name = QDir(folder).dirName();
    bool wordStart = true;
    for (QChar& c : name) {
        if (c.isSpace()) {
            wordStart = true;
            continue;
        }
        if (wordStart)
            c = c.toUpper();
        wordStart = false;
    }
    // Only plain spaces are removed; other blanks such as tabs still start a new word but stay in
    // the name.
    name.remove(QLatin1Char(' '));
    return name;
}

platform::FileDialogOptions frmMakeBook::openOptions(const char* whatKey) const
{
    const QString what = caption(whatKey);
    platform::FileDialogOptions o;
    o.showHidden = true;
    // The title, prompt and action label share one "what" caption, e.g. "Select" and "Open"
    // followed by the files or image caption.
    o.title = caption("MSG_SELECT") + QLatin1Char(' ') + what;
    o.prompt = o.title;
    o.actionLabel = caption("MSG_OPEN") + QLatin1Char(' ') + what;
    o.cancelLabel = caption("MSG_CANCEL");
    o.initialFolder = startFolder();
    return o;
}

void frmMakeBook::PushButton1_Action()
{
    platform::FileDialogOptions o = openOptions("MSG_FILES");
    // Only the multi-file dialog's prompt ends with a colon.
    o.prompt += QLatin1Char(':');
    const QStringList files = platform::services().openFiles(o);
    if (files.isEmpty())
        return;
    // The first file's folder becomes lastDir, so later dialogs start there.
    lastDir = QFileInfo(files.first()).absolutePath();
    // The proposed name replaces any name typed before.
    txtName->setText(proposedName(lastDir));
    // No yield while the list fills: the window must not be closed under this loop.
    FileList->clear();
    for (const QString& file : files)
        FileList->addItem(QFileInfo(file).absoluteFilePath());
}

void frmMakeBook::PushButton2_Action()
{
    const QString file = platform::services().openFile(openOptions("MSG_IMAGE"));
    if (file.isEmpty())
        return;
    const QFileInfo info(file);
    // Choosing a thumbnail also moves the start folder of later dialogs.
    lastDir = info.absolutePath();
    txtThumb->setText(info.absoluteFilePath());
}

void frmMakeBook::cmdClear_Action()
{
    txtName->clear();
    txtThumb->clear();
    FileList->clear();
}

void frmMakeBook::cmbCompress_Action()
{
    // Files that are not pictures are named once and left out, before a name is asked for;
    // when every chosen page is refused no book is written.
    QStringList paths;
    for (int i = 0; i < FileList->count(); ++i)
        paths << FileList->item(i)->text();
    const QString thumbPath = txtThumb->text();
    // A relative thumbnail path, as typed by hand, has no folder to resolve against: the user is
    // told once and the book is gathered without a thumbnail.
    const bool thumbUnplaceable = !thumbPath.isEmpty() && QFileInfo(thumbPath).isRelative();
    if (thumbUnplaceable)
        platform::services().messageBox(caption("MSG_NOTHUMB"));
    const modColoringbook::BookContents contents
        = modColoringbook::gatherBookContents(paths, thumbUnplaceable ? QString() : thumbPath);
    // Only pages that were chosen and all refused stop the book; a book of no pages is made.
    const bool nothingLeft = !paths.isEmpty() && contents.pages.isEmpty();
    // The message is told whether every chosen page was refused, so it can say no book follows.
    if (!contents.refused.isEmpty())
        platform::services().messageBox(modColoringbook::refusedFilesMessage(contents, nothingLeft));
    if (nothingLeft)
        return;

    platform::FileDialogOptions o;
    o.initialFolder = startFolder();
    o.prompt = caption("MSG_SAVEAS");
    // The suggested file name is the cleaned book name with ".cb" added.
    o.suggestedName = modColoringbook::cleanFileName(txtName->text()) + QStringLiteral(".cb");
    o.title = QStringLiteral("Save As");
    o.filter = caption("MSG_COLORINGBOOK") + QStringLiteral(" (*.cb)");
    o.defaultSuffix = QStringLiteral("cb");
    QString target = platform::services().saveFile(o);
    // An empty target means the save dialog was cancelled; nothing is written.
    if (target.isEmpty())
        return;
    // Open Book lists ".cb" files only.
    target = QFileInfo(modColoringbook::withSuffix(target, QStringLiteral("cb"))).absoluteFilePath();

    // The whole book is assembled before the target is touched.
    const QByteArray book = modColoringbook::makeBookBytes(modColoringbook::cleanBookName(txtName->text().toUtf8()),
                                                           contents.thumbnail, contents.pages);
    // On failure the message names the target, and the status line keeps its old text.
    if (!modUsefulFunctions::writeFileAtomically(target, book)) {
        platform::services().messageBox(caption("MSG_BOOKFAILED") + QLatin1Char('\n') + target);
        return;
    }
    // The status line names the absolute path actually written, with its ".cb" suffix.
    txtStatus->setText(caption("MSG_SAVED") + QLatin1Char(' ') + target);
}
