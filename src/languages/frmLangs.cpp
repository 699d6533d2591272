/*
 * Runs the language chooser. eventOpen fills the editable list from aLangList and shows strLang.
 * Each accepted choice in cmbLang_Change loads that language's texts and help at once, then
 * retranslates this window, the open help window and the calling window. OK stores the choice in
 * the preferences. frmCallingName ties the window to the start-up: while it reads "Startup", OK
 * hands control back to the start-up window, and closing without OK quits the program.
 */
#include "languages/frmLangs.h"

#include "languages/LanguageFile.h"
#include "languages/frmHelp.h"
#include "app/frmStartup.h"
#include "app/ProgramHooks.h"
#include "app/modQuorlan.h"
#include "app/modUsefulFunctions.h"
#include "app/modVantrel.h"
#include "languages/TranslationFiles.h"
#include "languages/modLanguages.h"
#include "net/WebFetch.h"
#include "platform/Services.h"
#include "platform/Widgets.h"
#include "resources/WindowPictures.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

frmLangs* frmLangs::instance()
{
    return singleWindow(s_instance);
}

frmLangs::frmLangs()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(QStringLiteral("Languages"));
    resize(501, 150);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    imgBanner = addControl<ImageWell>(QStringLiteral("imgBanner"), kNoIndex, this, {0, 0, 501, 73});
    imgBanner->setImage(resources::programbanner());
    txtProgramName = addControl<TextLabel>(QStringLiteral("txtProgramName"), kNoIndex, this, {20, 0, 461, 73},
                                           QStringLiteral("Untitled"));
    styleBannerTitle(txtProgramName);
    lblLanguage = addControl<TextLabel>(QStringLiteral("lblLanguage"), kNoIndex, this, {20, 85, 81, 20},
                                        QStringLiteral("Language:"));
    lblLanguage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmbLang = addControl<QComboBox>(QStringLiteral("cmbLang"), kNoIndex, this, {113, 85, 195, 20});
    cmbLang->setEditable(true);
    // NoInsert keeps typed names out of the list, and with no completer the edit does not complete
    // typed text from the list.
    cmbLang->setInsertPolicy(QComboBox::NoInsert);
    cmbLang->setCompleter(nullptr);
    cmdOK = addControl<QPushButton>(QStringLiteral("cmdOK"), kNoIndex, this, {320, 83, 161, 22}, QStringLiteral("OK"));
    lblSource = addControl<TextLabel>(QStringLiteral("lblSource"), kNoIndex, this, {113, 110, 195, 20},
                                      QStringLiteral("Translation Source: Human"));
    cmdTrans = addControl<QPushButton>(QStringLiteral("cmdTrans"), kNoIndex, this, {334, 184, 161, 22},
                                       QStringLiteral("Add a translation"));
    cmdUpdates = addControl<QPushButton>(QStringLiteral("cmdUpdates"), kNoIndex, this, {334, 229, 161, 22},
                                         QStringLiteral("Check for updates"));
    PushButton1 = addControl<QPushButton>(QStringLiteral("PushButton1"), kNoIndex, this, {0, 128, 89, 22},
                                          QStringLiteral("Make File"));
    PushButton2 = addControl<QPushButton>(QStringLiteral("PushButton2"), kNoIndex, this, {20, 173, 141, 22},
                                          QStringLiteral("List Langs"));
    // All four start hidden; eventOpen hides the last two again, and all four when vantrelAppStore
    // is set.
    for (QPushButton* hidden : {cmdTrans, cmdUpdates, PushButton1, PushButton2})
        hidden->setVisible(false);

    // A choice from the list or a finished edit, never every keystroke.
    connect(cmbLang, &QComboBox::activated, this, [this] { cmbLang_Change(); });
    connect(cmbLang->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // Comparing with the text handled last means a finished edit that changed nothing does not
        // load the language again, for example leaving the field after a pick from the list.
        if (cmbLang->currentText() != m_lastHandled)
            cmbLang_Change();
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Action(); });
    connect(cmdTrans, &QPushButton::clicked, this, [this] { cmdTrans_Action(); });
    connect(cmdUpdates, &QPushButton::clicked, this, [this] { cmdUpdates_Action(); });
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    centreOnScreen();
    // At a first start there is no main window yet: the window then stands alone.
    modProgramSpecific::ownByMainWindow(this);
}

QString frmLangs::sourceText() const
{
    using namespace modLanguages;
    QString key = QStringLiteral("MSG_UNKNOWN");
    // Compared without regard to case, so "computer" also gives MSG_COMPUTER; any other value
    // shows the unknown caption.
    if (langTransSource.compare(QLatin1String("Computer"), Qt::CaseInsensitive) == 0)
        key = QStringLiteral("MSG_COMPUTER");
    else if (langTransSource.compare(QLatin1String("Human"), Qt::CaseInsensitive) == 0)
        key = QStringLiteral("MSG_HUMAN");
    return getCaption(QStringLiteral("MSG_TRANSSOURCE")) + QStringLiteral(": ") + getCaption(key);
}

void frmLangs::eventOpen()
{
    PushButton1->setVisible(false);
    PushButton2->setVisible(false);
    modUsefulFunctions::AdjustButtons(this);
    cmbLang->clear();
    cmbLang->addItems(modLanguages::aLangList);
    // An editable list only takes the text; select its row too, so the drop-down and the
    // arrow keys start from the language shown.
    cmbLang->setCurrentIndex(cmbLang->findText(modLanguages::strLang, Qt::MatchFixedString));
    // findText gives -1 for a name not in the list, which leaves no row selected; this line puts
    // the name into the edit either way.
    cmbLang->setCurrentText(modLanguages::strLang);
    m_lastHandled = modLanguages::strLang;
    lblSource->setText(sourceText());
    modLanguages::translateForm(this, QStringLiteral("FRMLANGS"));
    // Set after translateForm, so the program name replaces any caption the translation gives this
    // label.
    txtProgramName->setText(modVantrel::vantrelProgName);
    if (modVantrel::vantrelAppStore)
        for (QPushButton* hidden : {cmdUpdates, cmdTrans, PushButton1, PushButton2})
            hidden->setVisible(false);
}

void frmLangs::cmbLang_Change()
{
    const QString name = cmbLang->currentText();
    m_lastHandled = name;
    // m_lastHandled is already set, so an emptied field loads nothing and is not handled again
    // until it changes.
    if (name.isEmpty())
        return;
    // createLanguageFiles runs before loading for every language except the default.
    if (name.compare(modLanguages::defaultLanguageName(), Qt::CaseInsensitive) != 0)
        modLanguages::createLanguageFiles();
    modLanguages::LoadLang(name);
    modLanguages::LoadHelp(name);
    // The help window is updated only when one is already open; none is created here.
    if (frmHelp* help = frmHelp::existing())
        help->languageChanged(name);
    modLanguages::translateForm(this, QStringLiteral("FRMLANGS"));
    lblSource->setText(sourceText());
    const QString& caller = modLanguages::frmCallingName;
    if (!caller.isEmpty() && caller.compare(QLatin1String("Startup"), Qt::CaseInsensitive) != 0)
        modLanguages::translateForm(modLanguages::frmCalling.data(), caller);
}

void frmLangs::cmdOK_Action()
{
    const QString name = cmbLang->currentText();
    modQuorlan::savePrefsData(QStringLiteral("Language"), name);
    // strLang is set before languageChosen and doOpen run.
    modLanguages::strLang = name;
    modQuorlan::savePrefsData(QStringLiteral("ChoseLang"), QStringLiteral("True"));
    if (modLanguages::frmCallingName.compare(QLatin1String("Startup"), Qt::CaseInsensitive) == 0) {
        modLanguages::frmCallingName.clear();
        modLanguages::bChoseLang = true;
        frmStartup::instance()->languageChosen();
        frmStartup::instance()->doOpen();
    }
    // Cleared before close(), so closeEvent no longer sees "Startup" and does not quit the
    // program.
    modLanguages::frmCallingName.clear();
    close();
}

void frmLangs::cmdTrans_Action()
{
    // The address is the service base, then "addtrans.asp?doc_id=", the language ID, and the
    // suffix from googleLangString.
    platform::services().openUrl(platform::services().translationServiceUrl() + QStringLiteral("addtrans.asp?doc_id=")
                                 + QString::number(modProgramSpecific::vantrelLanguageID)
                                 + modLanguages::googleLangString());
}

void frmLangs::cmdUpdates_Action()
{
    using namespace modLanguages;
    if (!newLangVersion()) {
        platform::services().messageBox(getCaption(QStringLiteral("MSG_NOUPDATES")));
        return;
    }
    // A failed download returns without any message from this method.
    if (!downloadLanguageFiles())
        return;
    // Reloads the current language so the downloaded texts and help take effect at once.
    LoadLang(strLang);
    LoadHelp(strLang);
    platform::services().messageBox(getCaption(QStringLiteral("MSG_LANGUAGEUPDATE")) + QLatin1Char(' ') + langVersion
                                    + QLatin1Char('.'));
}

namespace {
// Major and minor number of a version text "major.minor[...]"; none unless both are numbers.
std::optional<std::pair<int, int>> versionNumbers(const QString& text)
{
    // For example, "1.05" gives (1, 5), "1.2.3" gives (1, 2), and "3" or "1.x" give none.
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() < 2)
        return std::nullopt;
    bool majorOk = false;
    bool minorOk = false;
    const int major = parts[0].toInt(&majorOk);
    const int minor = parts[1].toInt(&minorOk);
    if (!majorOk || !minorOk)
        return std::nullopt;
    return std::make_pair(major, minor);
}
} // namespace

bool frmLangs::newLangVersion()
{
    // The reply is read as "version|..."; only the part before the first bar is used.
    const QString reply = modUsefulFunctions::getURLSource(modLanguages::versionCheckAddress(), nullptr, 0, 30);
    const qsizetype bar = reply.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return false;
    const auto server = versionNumbers(reply.left(bar));
    const auto local = versionNumbers(modLanguages::langVersion);
    // A reply with no bar, or a version that cannot be read on either side, reports no update.
    if (!server || !local)
        return false;
    // A lower local major number means an update; otherwise the minor numbers decide, so local
    // "2.1" against server "2.3" gives true.
    if (local->first < server->first)
        return true;
    return local->second < server->second;
}

void frmLangs::PushButton1_Action()
{
    // The three steps run in order whatever the first returns, so a failed language file still
    // lets the template be written.
    modProgramSpecific::makeLanguageFile();
    modLanguages::makeTransTemplate();
    modLanguages::LaunchTransWindows(QString());
}

void frmLangs::PushButton2_Action()
{
    // Written to the working folder, not to translationFilesFolder, with one name per line in list
    // order.
    const QString path = QDir::current().filePath(QStringLiteral("langs.txt"));
    QByteArray names;
    for (const QString& name : modLanguages::aLangList)
        names += (name + QLatin1Char('\n')).toUtf8();
    languageFile::writeWhole(path, names);
    platform::services().launchFile(path);
}

void frmLangs::closeEvent(QCloseEvent* event)
{
    // Closed without OK while the start-up waits for it: end the program rather than
    // leave it running with no window.
    const bool startupWaiting = modLanguages::frmCallingName.compare(QLatin1String("Startup"), Qt::CaseInsensitive) == 0;
    // The flag is read first because the name is cleared before the event is accepted.
    modLanguages::frmCallingName.clear();
    event->accept();
    if (startupWaiting)
        platform::services().quit(0);
}
