#include "languages/LanguageFile.h"
#include "languages/modLanguages.h"

#include "app/modVantrel.h"

namespace modLanguages {

QString getCaption(const QString& key)
{
    QString text;
    for (const QString& line : aLangData) {
        if (std::optional<QString> found = languageFile::itemText(line, key)) {
            text = *found;
            break;
        }
    }
    if (text.isEmpty())
        text = getMessage(key);

    const std::pair<QLatin1String, const QString*> placeholders[] = {
        {QLatin1String("[ProgramName]"), &modVantrel::vantrelProgName},
        {QLatin1String("[CompanyName]"), &modVantrel::vantrelCompany},
        {QLatin1String("[Website]"), &modVantrel::vantrelWebsiteCaption},
        {QLatin1String("[WebsiteURL]"), &modVantrel::vantrelWebsiteURL},
    };
    for (const auto& [placeholder, value] : placeholders) {
        const qsizetype at = text.indexOf(placeholder, 0, Qt::CaseInsensitive);
        if (at >= 0)
            text.replace(at, placeholder.size(), *value);
    }
    text = text.trimmed();
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace modLanguages
