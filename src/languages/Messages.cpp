/*
 * Builds the message table aMessages from the shared message lines and the program's own, turning
 * each element line into "KEY|text", and looks messages up by key with letter case ignored.
 * setMessages must run before getMessage can find anything. myMsgBox prefers a translated caption
 * over this table and shows a fixed fallback when neither holds the key.
 */
#include "languages/modLanguages.h"

#include "app/ProgramHooks.h"
#include "platform/Services.h"

namespace modLanguages {
namespace {
const QString kLineEnd = QStringLiteral("\n");

// The shared messages, as element lines.
const char* const kSharedMessages[] = {
    "<MSG_QUORLAN04>Unable to create a preferences database.  Your preferences will not be saved.</MSG_QUORLAN04>",
    "<MSG_NOUPDATES>No updates available.</MSG_NOUPDATES>",
    "<MSG_CONNECTION01>Connection Error - Too many redirects</MSG_CONNECTION01>",
    "<MSG_CONNECTION02>Connection Error - Infinite redirects</MSG_CONNECTION02>",
    "<MSG_CONNECTION03>Your proxy requires authentication.  Please configure your proxy settings and try again.</MSG_CONNECTION03>",
    "<MSG_CONNECTION04>Authentication Required</MSG_CONNECTION04>",
    "<MSG_LANGUAGEUPDATE>The language file has been updated with version</MSG_LANGUAGEUPDATE>",
    "<MSG_TOC>Table of Contents</MSG_TOC>",
    "<MSG_TRANSSOURCE>Translation Source</MSG_TRANSSOURCE>",
    "<MSG_COMPUTER>Computer</MSG_COMPUTER>",
    "<MSG_HUMAN>Human</MSG_HUMAN>",
    "<MSG_UNKNOWN>Unknown</MSG_UNKNOWN>",
    "<MSG_HELPDL>Please wait while the help file is downloaded.  You will only have to do this once.</MSG_HELPDL>",
    "<MSG_PROXY01>Proxy Enabled</MSG_PROXY01>",
    "<MSG_PROXY02>Proxy Disabled</MSG_PROXY02>",
    "<MSG_PROXY03>Auto Detect</MSG_PROXY03>",
    "<MSG_PROXY04>Manual</MSG_PROXY04>",
};
} // namespace

void setMessages()
{
    QString all;
    for (const char* line : kSharedMessages)
        all += QString::fromUtf8(line) + kLineEnd;
    // The program's lines also end with a line end, so the last split piece is empty and becomes
    // an empty entry.
    all += modProgramSpecific::setMessagesLocal();

    const QStringList pieces = all.split(kLineEnd);
    aMessages.clear();
    aMessages.reserve(pieces.size());
    for (const QString& piece : pieces) {
        // A piece without ">" still takes a slot as an empty entry, which getMessage skips.
        if (!piece.contains(QLatin1Char('>'))) {
            aMessages << QString();
            continue;
        }
        // Example: "<MSG_TOC>Table of Contents</MSG_TOC>" gives key "MSG_TOC" and text "Table of
        // Contents", stored as "MSG_TOC|Table of Contents"; only the first "<" is removed from the
        // key.
        const QStringList parts = piece.split(QLatin1Char('>'));
        QString key = parts[0];
        const qsizetype lt = key.indexOf(QLatin1Char('<'));
        if (lt >= 0)
            key.remove(lt, 1);
        QString text = parts.value(1);
        const qsizetype cut = text.indexOf(QLatin1Char('<'));
        if (cut >= 0)
            text.truncate(cut);
        aMessages << key + QLatin1Char('|') + text;
    }
}

QString getMessage(const QString& key)
{
    // Both sides are upper-cased, so "msg_toc" finds "MSG_TOC"; the first matching entry wins.
    const QString wanted = key.toUpper();
    for (const QString& entry : aMessages) {
        const qsizetype bar = entry.indexOf(QLatin1Char('|'));
        if (bar < 0)
            continue;
        if (entry.left(bar).toUpper() == wanted)
            return entry.split(QLatin1Char('|')).value(1);
    }
    return {};
}

void myMsgBox(const QString& name)
{
    const QString key = QStringLiteral("MSG_") + name;
    // A caption for the same key overrides the built-in message.
    QString text = getCaption(key);
    if (text.isEmpty())
        text = getMessage(key);
    if (text.isEmpty())
        text = QStringLiteral("Message not found");
    platform::services().messageBox(text);
}

} // namespace modLanguages
