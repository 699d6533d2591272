/*
 * Makes sure the shared, program and help language files in the program folder exist and belong to
 * the running version. createLanguageFiles deletes files recorded for another version, unless the
 * preferences store was locked at start, and returns when all three are present. Otherwise it
 * writes the shared and program files from the built-in resources and stores the version, or asks
 * for a download when either resource is empty. googleLangString builds a web translation fragment
 * for the current short language code.
 */
#include "languages/LanguageFile.h"
#include "languages/modLanguages.h"

#include "app/modUsefulFunctions.h"
#include "app/modQuorlan.h"
#include "app/modVantrel.h"
#include "resources/TextResources.h"

#include <QFile>

namespace modLanguages {

QString currentVersionValue()
{
    return modUsefulFunctions::programVersion(QString());
}

void createLanguageFiles()
{
    const QString current = currentVersionValue();
    const QString shared = sharedLanguageFile();
    const QString program = programLanguageFile();
    const QString help = helpFile();
    // An empty path means there is no program folder, so nothing is made.
    if (shared.isEmpty())
        return;

    // With the store locked the version the files were made for is unknown: they are kept.
    const QString stored = modQuorlan::getPrefsData(QStringLiteral("LangVersion"), QStringLiteral("0.0"));
    // The stored default "0.0" never matches a real version, so files found on a first run are
    // replaced.
    if (!modQuorlan::lockedAtStart() && stored.compare(current, Qt::CaseInsensitive) != 0) {
        for (const QString& file : {shared, program, help})
            if (QFile::exists(file))
                QFile::remove(file);
    }
    if (QFile::exists(shared) && QFile::exists(program) && QFile::exists(help))
        return;

    const QByteArray sharedText = resources::LocalizationGlobal();
    const QByteArray programText = resources::Localization();
    if (!sharedText.isEmpty() && !programText.isEmpty()) {
        // Installed from the resources folder; the help comes from the program file's help item.
        if (!languageFile::writeWhole(shared, sharedText))
            return;
        if (!languageFile::writeWhole(program, programText))
            return;
        modQuorlan::savePrefsData(QStringLiteral("LangVersion"), current);
        return;
    }
    // Reached only when either resource is empty.
    downloadLanguageFilesAsked(current);
}

QString googleLangString()
{
    // English or an unset code gives no fragment; for "fr" the result is "#googtrans/en/fr".
    if (strLangShort.isEmpty() || strLangShort.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0)
        return {};
    const QString& url = modVantrel::vantrelWebsiteURL;
    // The fragment is given only when the website address holds one of these two site names; any
    // other address gives none.
    if (url.contains(QLatin1String("quorlan"), Qt::CaseInsensitive)
        || url.contains(QLatin1String("vantrelsoftware"), Qt::CaseInsensitive))
        return QStringLiteral("#googtrans/en/") + strLangShort;
    return {};
}

} // namespace modLanguages
