/*
 * Builds the Connection Settings window for choosing and testing the proxy, and writes each change
 * straight to the preferences that getProxySettings reads. The three mode buttons store iProxy and
 * fill or clear the manual fields. The manual fields save on every key release through the event
 * filter, the arrows step and save the port, and the checkbox saves bProxyAuth. Go saves the
 * manual settings, fetches the URL with ta1 as the log, writes the answer to temp.html in the
 * program folder, and shows the reply's headers and the start of its body as plain text in the
 * viewer. UpDownArrows is a two-button widget that emits up and down.
 */
#include "net/frmProxy.h"

#include "app/ProgramHooks.h"
#include "app/modQuorlan.h"
#include "app/modUsefulFunctions.h"
#include "app/modVantrel.h"
#include "languages/HelpMarkup.h"
#include "languages/LanguageFile.h"
#include "languages/frmHelp.h"
#include "languages/modLanguages.h"
#include "net/WebFetch.h"
#include "platform/Services.h"
#include "platform/Widgets.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

// Two arrow buttons stacked with no margins or spacing; neither takes focus, so the port field
// keeps it while the arrows are used.
UpDownArrows::UpDownArrows(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const bool isUp : {true, false}) {
        auto* arrow = new QToolButton(this);
        arrow->setArrowType(isUp ? Qt::UpArrow : Qt::DownArrow);
        arrow->setFocusPolicy(Qt::NoFocus);
        // Holding an arrow repeats its clicks, and each one emits the signal again.
        arrow->setAutoRepeat(true);
        column->addWidget(arrow);
        // isUp picks which of the two signals this button's clicks emit.
        connect(arrow, &QToolButton::clicked, this, isUp ? &UpDownArrows::up : &UpDownArrows::down);
    }
}

frmProxy* frmProxy::instance()
{
    return singleWindow(s_instance);
}

frmProxy::frmProxy()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Connection Settings"));
    setFixedSize(666, 416);

    // The layout gives every place in window coordinates.
    const auto at = [this](QWidget* parent, int x, int y, int w, int h) {
        // Turns window coordinates into the parent's by subtracting the parent's offset in the
        // window, so a parent must be placed before its children; e.g. grpProxy at (20, 14) puts a
        // child given as (29, 37) at (9, 23) inside it.
        return QRect(QPoint(x, y) - parent->mapTo(this, QPoint(0, 0)), QSize(w, h));
    };
    const auto rightAligned = [](TextLabel* label) { label->setAlignment(Qt::AlignRight | Qt::AlignVCenter); };

    grpProxy = addControl<QGroupBox>(QStringLiteral("grpProxy"), kNoIndex, this, at(this, 20, 14, 300, 382),
                                     QStringLiteral("Proxy Configuration"));
    // The indices are the values stored in iProxy; 2 has no button, and 3 is manual configuration.
    const std::pair<int, const char*> modes[] = {
        {0, "No proxy"}, {1, "Auto-detect settings for this network"}, {3, "Manual configuration:"}};
    // The buttons sit 20 pixels apart, starting at y 37.
    int y = 37;
    for (const auto& [index, caption] : modes) {
        QRadioButton* rb = addControl<QRadioButton>(QStringLiteral("rbProxy"), index, grpProxy,
                                                    at(grpProxy, 29, y, 281, 20), QString::fromLatin1(caption));
        rbProxy[index] = rb;
        // toggled also fires for the button being turned off; only the button turned on acts.
        connect(rb, &QRadioButton::toggled, this, [this, index = index](bool on) {
            if (on)
                rbProxy_Action(index);
        });
        y += 20;
    }
    grpManual = addControl<QGroupBox>(QStringLiteral("grpManual"), kNoIndex, grpProxy, at(grpProxy, 29, 100, 281, 188));
    // Disabled until manual configuration is chosen.
    grpManual->setEnabled(false);
    lblProxy = addControl<TextLabel>(QStringLiteral("lblProxy"), kNoIndex, grpManual, at(grpManual, 33, 120, 92, 20),
                                     QStringLiteral("HTTP Proxy:"));
    rightAligned(lblProxy);
    txtServer = addControl<QLineEdit>(QStringLiteral("txtServer"), kNoIndex, grpManual, at(grpManual, 137, 120, 151, 22));
    lblPort = addControl<TextLabel>(QStringLiteral("lblPort"), kNoIndex, grpManual, at(grpManual, 81, 152, 44, 20),
                                    QStringLiteral("Port:"));
    rightAligned(lblPort);
    txtPort = addControl<QLineEdit>(QStringLiteral("txtPort"), kNoIndex, grpManual, at(grpManual, 137, 152, 134, 22));
    UpDownArrows1 = addControl<UpDownArrows>(QStringLiteral("UpDownArrows1"), kNoIndex, grpManual,
                                             at(grpManual, 275, 152, 13, 23));
    chkAuth = addControl<QCheckBox>(QStringLiteral("chkAuth"), kNoIndex, grpManual, at(grpManual, 137, 187, 151, 20),
                                    QStringLiteral("Use authentication"));
    lblUsername = addControl<TextLabel>(QStringLiteral("lblUsername"), kNoIndex, grpManual,
                                        at(grpManual, 33, 219, 100, 20), QStringLiteral("Username:"));
    rightAligned(lblUsername);
    txtUser = addControl<QLineEdit>(QStringLiteral("txtUser"), kNoIndex, grpManual, at(grpManual, 137, 217, 151, 22));
    lblPassword = addControl<TextLabel>(QStringLiteral("lblPassword"), kNoIndex, grpManual,
                                        at(grpManual, 33, 253, 100, 20), QStringLiteral("Password:"));
    rightAligned(lblPassword);
    txtPass = addControl<QLineEdit>(QStringLiteral("txtPass"), kNoIndex, grpManual, at(grpManual, 137, 253, 151, 22));
    // The password is shown as masks.
    txtPass->setEchoMode(QLineEdit::Password);
    txtStatus = addControl<TextLabel>(QStringLiteral("txtStatus"), kNoIndex, grpProxy, at(grpProxy, 29, 300, 281, 20),
                                      QStringLiteral("Proxy Status"));

    grpTest = addControl<QGroupBox>(QStringLiteral("grpTest"), kNoIndex, this, at(this, 332, 17, 314, 379),
                                    QStringLiteral("Connection Test"));
    lblURL = addControl<TextLabel>(QStringLiteral("lblURL"), kNoIndex, grpTest, at(grpTest, 350, 38, 57, 20),
                                   QStringLiteral("URL:"));
    rightAligned(lblURL);
    // Starts with the program's website as the test address.
    txtURL = addControl<QLineEdit>(QStringLiteral("txtURL"), kNoIndex, grpTest, at(grpTest, 419, 37, 150, 22),
                                   modVantrel::vantrelWebsiteURL);
    cmdGO = addControl<QPushButton>(QStringLiteral("cmdGO"), kNoIndex, grpTest, at(grpTest, 581, 37, 46, 22),
                                    QStringLiteral("Go"));
    cmdGO->setAutoDefault(false);
    ta1 = addControl<QPlainTextEdit>(QStringLiteral("ta1"), kNoIndex, grpTest, at(grpTest, 350, 77, 277, 128));
    ta1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ta1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The reply is shown as plain text: nothing in it is laid out, run or loaded.
    HTMLViewer1 = addControl<HelpView>(QStringLiteral("HTMLViewer1"), kNoIndex, grpTest, at(grpTest, 350, 219, 277, 169));

    connect(chkAuth, &QCheckBox::clicked, this, [this] { chkAuth_Action(); });
    connect(UpDownArrows1, &UpDownArrows::up, this, [this] { UpDownArrows1_Up(); });
    connect(UpDownArrows1, &UpDownArrows::down, this, [this] { UpDownArrows1_Down(); });
    connect(cmdGO, &QPushButton::clicked, this, [this] { cmdGO_Action(); });
    // Key releases in the four manual fields reach eventFilter, which saves the field.
    for (QLineEdit* field : {txtServer, txtPort, txtUser, txtPass})
        field->installEventFilter(this);
    modProgramSpecific::ownByMainWindow(this);
}

bool frmProxy::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on key release, when the field's text already holds the key, and still passes the event
    // on.
    if (event->type() == QEvent::KeyRelease) {
        if (watched == txtServer)
            txtServer_KeyUp();
        else if (watched == txtPort)
            txtPort_KeyUp();
        else if (watched == txtUser)
            txtUser_KeyUp();
        else if (watched == txtPass)
            txtPass_KeyUp();
    }
    return Window::eventFilter(watched, event);
}

void frmProxy::eventOpen()
{
    modUsefulFunctions::AdjustButtons(this);
    modLanguages::translateForm(this, QStringLiteral("FRMPROXY"));
    // Mode 1, auto-detect, when none is stored, as in getProxySettings.
    const QString mode = modQuorlan::getPrefsData(QStringLiteral("iProxy"), QStringLiteral("1"));
    // Checking the button that matches the stored mode runs its action; a stored value with no
    // button, such as 2, leaves none checked.
    for (const auto& [index, rb] : rbProxy)
        if (mode == QString::number(index))
            rb->setChecked(true); // runs rbProxy_Action, as a click does
}

void frmProxy::rbProxy_Action(int index)
{
    using modLanguages::getCaption;
    // The mode is stored before the settings are read back, so proxySettings sees the new mode.
    modQuorlan::savePrefsData(QStringLiteral("iProxy"), QString::number(index));
    const auto [useProxy, server, port, useAuth, user, password] = modUsefulFunctions::proxySettings();
    const QString separator = QStringLiteral(": ");
    if (index == 0) {
        grpManual->setEnabled(false);
        txtStatus->setText(getCaption(QStringLiteral("MSG_PROXY02")));
    } else if (index == 1) {
        grpManual->setEnabled(false);
        txtStatus->setText(getCaption(QStringLiteral("MSG_PROXY03")) + separator + getCaption(QStringLiteral("MSG_PROXY02")));
        // Auto-detect clears the fields on screen only: clear and setChecked send no key release
        // or click, so the stored manual values stay and come back when manual is chosen again.
        for (QLineEdit* field : {txtServer, txtPort, txtUser, txtPass})
            field->clear();
        chkAuth->setChecked(false);
    } else if (index == 3) {
        grpManual->setEnabled(true);
        txtStatus->setText(getCaption(QStringLiteral("MSG_PROXY04")) + separator + getCaption(QStringLiteral("MSG_PROXY01")));
        txtServer->setText(server);
        // The port is the stored iProxyPort through cInt, 80 when none is stored.
        txtPort->setText(QString::number(port));
        chkAuth->setChecked(useAuth);
        txtUser->setText(user);
        txtPass->setText(password);
    }
}

void frmProxy::stepPort(int by)
{
    bool numeric = false;
    // Only text that reads as a number is stepped; any other text is left as it is and still
    // saved.
    txtPort->text().trimmed().toDouble(&numeric);
    if (numeric) {
        // Widened to 64 bits before the step, then cut back to 32; e.g. 8080 stepped down gives
        // 8079, and 2147483647 stepped up gives -2147483648.
        const qint64 value = qint64(modUsefulFunctions::cInt(txtPort->text())) + by;
        // 32-bit arithmetic, wrapping as the integer type does.
        txtPort->setText(QString::number(qint32(quint32(value))));
    }
    // Saved on every step, whether or not the text changed.
    modQuorlan::savePrefsData(QStringLiteral("iProxyPort"), txtPort->text());
}

void frmProxy::UpDownArrows1_Up()
{
    stepPort(1);
}

void frmProxy::UpDownArrows1_Down()
{
    stepPort(-1);
}

void frmProxy::chkAuth_Action()
{
    // Stored as the text True or False, which getProxySettings compares without regard to case.
    modQuorlan::savePrefsData(QStringLiteral("bProxyAuth"), chkAuth->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
}

void frmProxy::txtServer_KeyUp()
{
    modQuorlan::savePrefsData(QStringLiteral("sProxyServer"), txtServer->text());
}

void frmProxy::txtPort_KeyUp()
{
    modQuorlan::savePrefsData(QStringLiteral("iProxyPort"), txtPort->text());
}

const QString& frmProxy::userNameRefused()
{
    // Built once and returned by reference on every call.
    static const QString text = QStringLiteral(
        "A proxy user name cannot contain a colon (\":\"). Please type the user name without it.");
    return text;
}

bool frmProxy::storeUser()
{
    // Basic credentials are the user name, ":" and the password: a colon in the name would
    // move part of it into the password.
    if (txtUser->text().contains(QLatin1Char(':'))) {
        // The field goes back to the last stored name with any colons removed, and nothing is
        // saved.
        txtUser->setText(modQuorlan::getPrefsData(QStringLiteral("sProxyUser"), QString()).remove(QLatin1Char(':')));
        platform::services().messageBox(userNameRefused());
        return false;
    }
    modQuorlan::savePrefsData(QStringLiteral("sProxyUser"), txtUser->text());
    return true;
}

void frmProxy::txtUser_KeyUp()
{
    storeUser();
}

void frmProxy::txtPass_KeyUp()
{
    modQuorlan::savePrefsData(QStringLiteral("sProxyPass"), txtPass->text());
}

void frmProxy::saveProxy()
{
    // Only manual configuration has fields to save; in the other modes nothing is written.
    if (!rbProxy.at(3)->isChecked())
        return;
    // Saves every manual field as its own handler would, so text that reached the fields without a
    // key release is stored before a test.
    txtServer_KeyUp();
    txtPort_KeyUp();
    chkAuth_Action();
    // A user name with a colon is refused here as well, with its message, and the password is
    // still saved after it.
    storeUser();
    txtPass_KeyUp();
}

bool frmProxy::answerEditMenu(const QString& item)
{
    // The menu item is answered only while the viewer has focus; false leaves it to the rest of
    // the program.
    if (!HTMLViewer1->hasFocus())
        return false;
    // A read-only viewer: Cut, Paste and Delete have nothing to change.
    if (item == QLatin1String("EditCopy"))
        HTMLViewer1->copy();
    else if (item == QLatin1String("EditSelectAll"))
        HTMLViewer1->selectAll();
    else if (item != QLatin1String("EditCut") && item != QLatin1String("EditPaste") && item != QLatin1String("EditClear"))
        return false;
    // True means the item was handled, Cut, Paste and Delete by doing nothing.
    return true;
}

QString frmProxy::replyShown(const modUsefulFunctions::WebReply& reply)
{
    // A fetch that brought no reply shows the fetcher's own text.
    if (reply.headers.isEmpty())
        return helpMarkup::withWordBreaks(reply.text);
    // The headers are read as Latin-1 and their carriage returns dropped, so each line ends in a
    // single newline.
    QString text = QString::fromLatin1(reply.headers);
    text.remove(QLatin1Char('\r'));
    // A newline is added when the text does not already end in a blank line.
    if (!text.endsWith(QLatin1String("\n\n")))
        text += QLatin1Char('\n');
    // Only the first kShownBodyBytes of the body are shown, followed by an ellipsis when there was
    // more.
    text += QString::fromUtf8(reply.body.left(kShownBodyBytes));
    if (reply.body.size() > kShownBodyBytes)
        text += QStringLiteral("\n\u2026");
    return helpMarkup::withWordBreaks(text);
}

void frmProxy::cmdGO_Action()
{
    // The manual settings on screen are saved first, so the test uses them.
    saveProxy();
    // The log area is emptied and then receives the fetch's log.
    ta1->clear();
    const modUsefulFunctions::WebReply reply = modUsefulFunctions::fetchURL(txtURL->text(), ta1, 30);
    const QString folder = modUsefulFunctions::getProgramFolder();
    // Without a program folder nothing is written and the viewer is left unchanged.
    if (folder.isEmpty())
        return;
    // Text with no "<html>" tag in any letter case is wrapped in a page before it is written.
    const QString page = reply.text.contains(QLatin1String("<html>"), Qt::CaseInsensitive)
        ? reply.text
        : QStringLiteral("<html><body>") + reply.text + QStringLiteral("</body></html>");
    const QString file = QDir(folder).filePath(QStringLiteral("temp.html"));
    // temp.html gets the fetched text; whether the write succeeded is not checked here.
    languageFile::writeWhole(file, page.toUtf8());
    QFile written(file);
    // The viewer is filled only when temp.html opens for reading; the file's contents are not read
    // back.
    if (written.open(QIODevice::ReadOnly)) {
        // What the server answered is shown as plain text, never laid out as a page.
        HTMLViewer1->setPlainText(replyShown(reply));
        // The log is moved back to its start so its first lines show.
        QTextCursor start = ta1->textCursor();
        start.movePosition(QTextCursor::Start);
        ta1->setTextCursor(start);
    }
}
