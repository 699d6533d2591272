// The main window's picture and book commands: save as PNG, print, import.
#include "mainwindow/frmMain.h"

#include "app/modQuorlan.h"
#include "app/modUsefulFunctions.h"
#include "books/BookFiles.h"
#include "books/BooksFolder.h"
#include "books/Printing.h"
#include "languages/modLanguages.h"
#include "platform/Services.h"
#include "platform/Widgets.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The text for a language key, in the current language.
QString caption(const char* key)
{
    return modLanguages::getCaption(QString::fromLatin1(key));
}

// Shows the caption alone, or with the detail on a line of its own when a detail is given.
void report(const char* key, const QString& detail = {})
{
    platform::services().messageBox(detail.isEmpty() ? caption(key) : caption(key) + QLatin1Char('\n') + detail);
}
} // namespace

void frmMain::doSave()
{
    // Saves the display copy, so the file shows the page exactly as it is drawn now.
    const PicturePtr picture = m_doc.mBigMap; // the display copy as it is now
    if (!picture) {
        report("MSG_NOTHINGTOSAVE");
        return;
    }
    // A running number kept in the preferences, starting at 1, that makes each suggested file name
    // different.
    const int n = modUsefulFunctions::cInt(modQuorlan::getPrefsData(QStringLiteral("SaveCount"), QStringLiteral("1")));

    platform::FileDialogOptions o;
    o.title = caption("MSG_SAVEAS");
    o.prompt = o.title;
    // The text comes from a language file: it must not carry a folder or a control character.
    o.suggestedName = modColoringbook::cleanFileName(caption("MSG_COLORINGBOOK").remove(QLatin1Char(' ')))
        + modUsefulFunctions::PadZero(QString::number(n), 4);
    o.filter = QStringLiteral("PNG Image (*.png)");
    o.defaultSuffix = QStringLiteral("png");
    // An empty path means the dialog was cancelled, and nothing is written.
    QString path = platform::services().saveFile(o);
    if (path.isEmpty())
        return;
    // Appends the png suffix when the chosen name lacks it.
    path = modColoringbook::withDefaultSuffix(path, QStringLiteral("png"));

    const QByteArray png = picture->toPng();
    // An empty PNG counts as a failed save, just like a failed write.
    if (png.isEmpty() || !modUsefulFunctions::writeFileAtomically(path, png)) {
        report("MSG_SAVEFAILED", path);
        return;
    }
    // The count moves on only after a successful write, so a failed or cancelled save offers the
    // same number again.
    modQuorlan::savePrefsData(QStringLiteral("SaveCount"), QString::number(n + 1));
}

void frmMain::doPrint()
{
    if (!m_doc.mBigMap) {
        report("MSG_NOTHINGTOPRINT");
        return;
    }
    // The printing code gets a callback rather than a picture, so the copy is made only when it is
    // needed.
    printing::doPrint(this, [this] { return m_doc.printCopy(); });
}

void frmMain::doImportBook()
{
    platform::FileDialogOptions o;
    o.title = caption("MSG_IMPORT");
    const QString chosen = platform::services().openFile(o);
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
        return;
    // A reference to the module's current books folder; nothing can be imported without one.
    const QString& folder = modColoringbook::BookFolder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        report("MSG_NOBOOKFOLDER", folder);
        return;
    }
    const QFileInfo source(chosen);
    const QFileInfo sameName(QDir(folder).filePath(source.fileName()));
    // Stops a file that already sits in the books folder from being copied onto itself.
    if (sameName.exists() && sameName.canonicalFilePath() == source.canonicalFilePath()) {
        report("MSG_INBOOKFOLDER", source.fileName());
        return;
    }
    QString written;
    // written receives the name the copy was actually given, which the status line then shows.
    if (modColoringbook::copyAsNewFile(chosen, folder, written) != modColoringbook::CopyResult::Copied) {
        report("MSG_IMPORTFAILED", source.fileName());
        return;
    }
    // Success is shown on the status line, not in a message box.
    if (txtStatus)
        txtStatus->setText(caption("MSG_IMPORTED") + QLatin1Char(' ') + written);
}
