/*
 * Downloads the shared language file, the program's own language file and the help file from the
 * translation service, and reports whether each was written. Every download goes through
 * downloadOne, which fetches view.asp for a document number and version, checks the reply's form
 * and bounds, and writes the file whole. downloadLanguageFiles fetches under one OneProxyPrompt so
 * that a refused proxy is told once. downloadLanguageFilesAsked asks the user first, skips files
 * already present, falls back to English on a failure, and saves the language version only when
 * nothing failed.
 */
#include "languages/modLanguages.h"

#include "app/ProgramHooks.h"
#include "app/modQuorlan.h"
#include "app/modUsefulFunctions.h"
#include "languages/LanguageFile.h"
#include "net/WebFetch.h"
#include "platform/Services.h"

#include <QFile>
#include <QUrl>

namespace modLanguages {

namespace {

// The document number of the shared language file, as against the program's own document numbers.
constexpr int kSharedDocument = 100;

// Builds base + page + "?doc_id=" + number + "&" + key + "=" + encoded version; e.g. view.asp,
// 100, "version", "1.2" ends in view.asp?doc_id=100&version=1.2.
QString serviceAddress(const QString& page, int document, const QString& key, const QString& version)
{
    // The version comes from a downloaded file: it goes into the address encoded.
    return platform::services().translationServiceUrl() + page + QStringLiteral("?doc_id=") + QString::number(document)
        + QLatin1Char('&') + key + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(version));
}

enum class FileKind { Language, Help };

// Only a complete 200 reply holding a language file within bounds replaces the old file,
// at once.
DownloadResult downloadOne(const QString& path, int document, const QString& version, FileKind kind)
{
    // With no program folder or no path the download fails before anything is fetched.
    if (modUsefulFunctions::getProgramFolder().isEmpty() || path.isEmpty())
        return DownloadResult::Failed;
    // Document 0 fetches nothing: the file is written as a single blank and counts as written.
    if (document == 0)
        return languageFile::writeWhole(path, QByteArray(" ")) ? DownloadResult::Written : DownloadResult::Failed;
    // A 30-second time-out with no log area.
    const modUsefulFunctions::WebReply reply = modUsefulFunctions::fetchURL(
        serviceAddress(QStringLiteral("view.asp"), document, QStringLiteral("version"), version), nullptr, 30);
    // Only a complete 200 reply (fetchURL's ok) whose body holds "<?xml" in any letter case goes
    // on.
    if (!reply.ok || !reply.body.toLower().contains("<?xml"))
        return DownloadResult::Failed;
    const QByteArray file = reply.body.trimmed();
    // Size and line count are checked on the trimmed body; a file over either ends as Refused, not
    // Failed, and the old file is left as it was.
    if (file.size() > kMaxLanguageFileBytes || languageFile::lineCount(file) > kMaxLanguageFileLines)
        return DownloadResult::Refused;
    const QString text = QString::fromUtf8(file);
    // Help files and language files are checked by different content rules.
    if (kind == FileKind::Help ? !helpFileWithinBounds(text) : !languageFile::itemsWithinBounds(text, kMaxItemChars))
        return DownloadResult::Refused;
    return languageFile::writeWhole(path, file) ? DownloadResult::Written : DownloadResult::Failed;
}

// Refused and Failed both count as false.
bool written(DownloadResult result)
{
    return result == DownloadResult::Written;
}

} // namespace

QString versionCheckAddress()
{
    return serviceAddress(QStringLiteral("checkvers.asp"), modProgramSpecific::vantrelLanguageID, QStringLiteral("vers"),
                          langVersion);
}

bool downloadLanguageShared()
{
    return written(downloadOne(sharedLanguageFile(), kSharedDocument, langVersionGlobal, FileKind::Language));
}

bool DownloadLanguageLocal()
{
    return written(downloadOne(programLanguageFile(), modProgramSpecific::vantrelLanguageID, langVersion, FileKind::Language));
}

DownloadResult downloadHelpFile()
{
    return downloadOne(helpFile(), modProgramSpecific::vantrelLanguageHelpID, helpVersion, FileKind::Help);
}

bool DownloadLanguageHelp()
{
    return written(downloadHelpFile());
}

bool downloadLanguageFiles()
{
    const modUsefulFunctions::OneProxyPrompt oneAction;
    modUsefulFunctions::getProgramFolder();
    bool result = true;
    // The help file is fetched only when it is missing, both language files every time, and one
    // failure does not stop the rest.
    if (!QFile::exists(helpFile()) && !DownloadLanguageHelp())
        result = false;
    if (!DownloadLanguageLocal())
        result = false;
    if (!downloadLanguageShared())
        result = false;
    return result;
}

void downloadLanguageFilesAsked(const QString& current)
{
    platform::Services& s = platform::services();
    if (!modUsefulFunctions::isConnected())
        s.messageBox(QStringLiteral("Please connect to the internet, then press OK to download languages."));
    // Checked again after the message box, so the user can connect in between.
    if (!modUsefulFunctions::isConnected())
        return;
    if (!s.okCancel(QStringLiteral("Additional languages will now be downloaded.  Please be patient.")))
        return;
    // Refused proxy credentials are told once for the whole install.
    const modUsefulFunctions::OneProxyPrompt oneAction;
    bool failed = false;
    // Fetched in this order: shared, program, help.
    const std::pair<QString, bool (*)()> files[] = {
        {sharedLanguageFile(), &downloadLanguageShared},
        {programLanguageFile(), &DownloadLanguageLocal},
        {helpFile(), &DownloadLanguageHelp}};
    for (const auto& [path, download] : files) {
        // Each file is skipped when it already exists or the connection has gone.
        if (QFile::exists(path) || !modUsefulFunctions::isConnected())
            continue;
        if (!download()) {
            // Any failed download sets the language back to English.
            strLang = QStringLiteral("English - English");
            failed = true;
        }
    }
    // Saved only when no download failed, so after a failure the stored version stays behind.
    if (!failed)
        modQuorlan::savePrefsData(QStringLiteral("LangVersion"), current);
}

} // namespace modLanguages
