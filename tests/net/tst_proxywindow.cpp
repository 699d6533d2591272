// The connection settings window: stored settings to controls, every edit stored, and
// the connection test through a real tinyproxy to a loopback origin.
#include "../languages/LangTestKit.h"
#include "NetTestKit.h"

#include "languages/HelpMarkup.h"
#include "languages/frmHelp.h"
#include "net/frmProxy.h"
#include "platform/Widgets.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

using modQuorlan::getPrefsData;
using modQuorlan::savePrefsData;

namespace {
// Status texts for modes 1, 3 and 0, compared in the third field of shown().
const QString kAuto = QStringLiteral("Auto Detect: Proxy Disabled");
const QString kManual = QStringLiteral("Manual: Proxy Enabled");
const QString kOff = QStringLiteral("Proxy Disabled");

// "key=value;key=value" into the store.
void store(const QString& settings)
{
    // Each pair splits at its first '=': section(0, 0) is the key and section(1) everything after
    // it, so values may hold '='. A pair without '=' stores an empty value under its whole text.
    for (const QString& pair : settings.split(';', Qt::SkipEmptyParts))
        savePrefsData(pair.section('=', 0, 0), pair.section('=', 1));
}

// Returns the key of the first checked button in rbProxy, or -1 when none is checked, as for a
// stored mode without a button.
int selected(frmProxy* w)
{
    for (const auto& [index, rb] : w->rbProxy)
        if (rb->isChecked())
            return index;
    return -1;
}

// What the window shows: mode, group state, status and the five manual fields.
QString shown(frmProxy* w)
{
    // Joins eight fields with '|'. For example, nothing stored gives "1|off|" plus kAuto plus
    // "|||-||": mode 1, group disabled, empty server, port, user and password, auth unchecked.
    return QStringList{QString::number(selected(w)), w->grpManual->isEnabled() ? "on" : "off", w->txtStatus->text(),
                       w->txtServer->text(), w->txtPort->text(), w->chkAuth->isChecked() ? "auth" : "-",
                       w->txtUser->text(), w->txtPass->text()}
        .join('|');
}
} // namespace

// Opens the settings window from stored preferences and checks what it shows, what each edit
// stores, its edit-menu answers, its connection test through a loopback proxy requiring
// "kid"/"pw", and which page links it opens. Each case closes the window.
class TestProxyWindow : public QObject {
    Q_OBJECT
    netkit::Origin m_origin;
    netkit::Proxy m_proxy;

private slots:
    void initTestCase()
    {
        QVERIFY(m_origin.start());
        QVERIFY(m_proxy.start("kid", "pw"));
    }
    void init()
    {
        kit::start();
        m_origin.clear();
    }
    void cleanupTestCase() { resetProgramState(); }

    // mode is iProxy after opening; nothing stored becomes "1". A port that is not a number shows
    // 0 and a missing one 80. "1" counts as a checked auth flag. Mode 2 selects no button, keeps
    // the generic status and stays stored.
    void opens_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("mode"); // "iProxy" afterwards
        const QString manual = "iProxy=3;sProxyServer=proxy.lan;bProxyAuth=True;sProxyUser=kid;sProxyPass=pw;";
        QTest::newRow("nothing stored") << "" << "1|off|" + kAuto + "|||-||" << "1";
        QTest::newRow("manual, 8080") << manual + "iProxyPort=8080" << "3|on|" + kManual + "|proxy.lan|8080|auth|kid|pw" << "3";
        QTest::newRow("manual, port abc") << manual + "iProxyPort=abc" << "3|on|" + kManual + "|proxy.lan|0|auth|kid|pw" << "3";
        QTest::newRow("manual, no port") << manual << "3|on|" + kManual + "|proxy.lan|80|auth|kid|pw" << "3";
        QTest::newRow("manual, auth as 1") << "iProxy=3;bProxyAuth=1" << "3|on|" + kManual + "||80|auth||" << "3";
        QTest::newRow("no proxy") << manual + "iProxy=0" << "0|off|" + kOff + "|||-||" << "0";
        QTest::newRow("mode 2") << "iProxy=2" << "-1|off|Proxy Status|||-||" << "2";
    }
    // Asking instance() again while the window is open must return the same window.
    void opens()
    {
        QFETCH(QString, stored);
        ScopedTestServices s;
        kit::makeStore(*s);
        store(stored);
        frmProxy* w = frmProxy::instance();
        QTEST(shown(w), "shown");
        QTEST(getPrefsData("iProxy", kit::kNone), "mode");
        QCOMPARE(frmProxy::instance(), w);
        w->close();
    }

    // Mode 0 keeps the manual values in the controls but disables the group. Mode 1 empties the
    // controls yet leaves server and password in the store, so mode 3 shows them again.
    void switchingModes()
    {
        ScopedTestServices s;
        kit::makeStore(*s);
        store("iProxy=3;sProxyServer=proxy.lan;iProxyPort=3128;bProxyAuth=True;sProxyUser=kid;sProxyPass=pw");
        frmProxy* w = frmProxy::instance();
        w->rbProxy[0]->click();
        QCOMPARE(shown(w), "0|off|" + kOff + "|proxy.lan|3128|auth|kid|pw");
        w->rbProxy[1]->click();
        QCOMPARE(shown(w), "1|off|" + kAuto + "|||-||");
        QCOMPARE(getPrefsData("sProxyServer", ""), QString("proxy.lan"));
        QCOMPARE(getPrefsData("sProxyPass", ""), QString("pw"));
        w->rbProxy[3]->click();
        QCOMPARE(shown(w), "3|on|" + kManual + "|proxy.lan|3128|auth|kid|pw");
        QCOMPARE(getPrefsData("iProxy", ""), QString("3"));
        w->close();
    }

    // Typed text is stored exactly: the port is not checked and blanks around the user are kept.
    // The arrows add or subtract one without a range: 0 becomes -1 and 65535 becomes 65536. A port
    // that is not a number stays as it is.
    void editsStored_data()
    {
        QTest::addColumn<QString>("field"); // a field name, or "up" / "down" for the arrows
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("server") << "txtServer" << "" << "a" << "sProxyServer" << "a";
        QTest::newRow("port, unchecked") << "txtPort" << "" << "8x" << "iProxyPort" << "8x";
        QTest::newRow("user, blanks kept") << "txtUser" << "" << " kid " << "sProxyUser" << " kid ";
        QTest::newRow("password") << "txtPass" << "" << "p@ss" << "sProxyPass" << "p@ss";
        QTest::newRow("up") << "up" << "80" << "" << "iProxyPort" << "81";
        QTest::newRow("down below zero") << "down" << "0" << "" << "iProxyPort" << "-1";
        QTest::newRow("up past the port range") << "up" << "65535" << "" << "iProxyPort" << "65536";
        QTest::newRow("up, not a number") << "up" << "abc" << "" << "iProxyPort" << "abc";
    }
    void editsStored()
    {
        QFETCH(QString, field);
        QFETCH(QString, start);
        QFETCH(QString, typed);
        QFETCH(QString, key);
        ScopedTestServices s;
        kit::makeStore(*s);
        store("iProxy=3");
        frmProxy* w = frmProxy::instance();
        w->show();
        if (field == "up" || field == "down") {
            w->txtPort->setText(start);
            QCOMPARE(getPrefsData(key, kit::kNone), kit::kNone); // set from code: not stored
            // The arrow slots are called directly; the store check after this branch shows they
            // save the port themselves.
            field == "up" ? w->UpDownArrows1_Up() : w->UpDownArrows1_Down();
            QTEST(w->txtPort->text(), "value");
        } else {
            auto* edit = w->findChild<QLineEdit*>(field);
            QVERIFY(edit);
            edit->clear();
            // Key clicks go one by one, the way the window sees typing.
            QTest::keyClicks(edit, typed);
        }
        QTEST(getPrefsData(key, kit::kNone), "value");
        // The check box stores on a click.
        QTest::mouseClick(w->chkAuth, Qt::LeftButton, {}, QPoint(5, w->chkAuth->height() / 2));
        // The click lands 5 pixels in, on the box. The flag starts unstored and unchecked, so one
        // click stores True.
        QCOMPARE(getPrefsData("bProxyAuth", kit::kNone), QString("True"));
        w->close();
    }

    // Basic credentials join the user name and password with ":": a user name holding one
    // is refused with a message and never stored, typed or set otherwise.
    void userNameWithColonRefused_data()
    {
        QTest::addColumn<QString>("typed");  // typed into the field, key by key
        QTest::addColumn<QString>("set");    // put into the field without a key, then tested
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("messages");
        // Typing "ki:d" drops the colon with one message, leaving "kid" in both field and store.
        // Setting "kid:pw" from code stores nothing; the connection test then refuses it with one
        // message and puts the stored "old" back.
        QTest::newRow("typed colon") << "ki:d" << "" << "kid" << "kid" << 1;
        QTest::newRow("no colon") << "kid" << "" << "kid" << "kid" << 0;
        QTest::newRow("pasted, then tested") << "" << "kid:pw" << "old" << "old" << 1;
    }
    void userNameWithColonRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, set);
        ScopedTestServices s;
        kit::makeStore(*s);
        // Server and port are stored so that cmdGO_Action has a manual proxy to test with; the
        // user starts as "old".
        store("iProxy=3;sProxyUser=old;sProxyServer=127.0.0.1;iProxyPort=1");
        frmProxy* w = frmProxy::instance();
        w->show();
        if (!typed.isEmpty()) {
            w->txtUser->clear();
            QTest::keyClicks(w->txtUser, typed);
        } else {
            w->txtUser->setText(set);
            w->txtURL->setText(m_origin.url("/text/x"));
            w->cmdGO_Action();
        }
        QTEST(getPrefsData("sProxyUser", kit::kNone), "stored");
        QTEST(w->txtUser->text(), "field");
        QFETCH(int, messages);
        QCOMPARE(s->messages.size(), messages);
        if (messages)
            QCOMPARE(s->messages.first(), frmProxy::userNameRefused());
        w->close();
    }

    // While the page viewer has the focus it answers Copy and Select All; Cut, Paste and
    // Delete change nothing in it. Without the focus it answers nothing.
    void viewerAnswersEditMenu()
    {
        ScopedTestServices s;
        kit::makeStore(*s);
        frmProxy* w = frmProxy::instance();
        w->HTMLViewer1->setHtml("<p>Hello proxy page</p>");
        w->show();
        w->activateWindow();
        // Focus only moves within the active window, so the case waits for activation before
        // setting focus.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QClipboard* clipboard = QGuiApplication::clipboard();

        w->txtURL->setFocus();
        QTRY_VERIFY(w->txtURL->hasFocus());
        clipboard->setText("before");
        // With the URL field focused, no item is answered and the clipboard keeps "before".
        QVERIFY(!w->answerEditMenu("EditSelectAll"));
        QVERIFY(!w->answerEditMenu("EditCopy"));
        QCOMPARE(clipboard->text(), QString("before"));

        w->HTMLViewer1->setFocus();
        QTRY_VERIFY(w->HTMLViewer1->hasFocus());
        QVERIFY(w->answerEditMenu("EditSelectAll"));
        QCOMPARE(w->HTMLViewer1->textCursor().selectedText(), QString("Hello proxy page"));
        QVERIFY(w->answerEditMenu("EditCopy"));
        QCOMPARE(clipboard->text(), QString("Hello proxy page"));
        clipboard->setText("kept");
        // Cut, Paste and Clear are answered yet change neither the viewer nor the clipboard; Undo
        // is not answered at all.
        for (const char* item : {"EditCut", "EditPaste", "EditClear"})
            QVERIFY(w->answerEditMenu(item));
        QVERIFY(!w->answerEditMenu("EditUndo"));
        QCOMPARE(w->HTMLViewer1->toPlainText(), QString("Hello proxy page"));
        QCOMPARE(clipboard->text(), QString("kept"));

        // The same items by their keys.
        w->HTMLViewer1->moveCursor(QTextCursor::Start);
        // Ctrl+A and Ctrl+C copy as the menu items do. Ctrl+X, Ctrl+V and Delete then leave the
        // text and the clipboard unchanged.
        QTest::keyClick(w->HTMLViewer1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w->HTMLViewer1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QString("Hello proxy page"));
        clipboard->setText("kept");
        QTest::keyClick(w->HTMLViewer1, Qt::Key_X, Qt::ControlModifier);
        QTest::keyClick(w->HTMLViewer1, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(w->HTMLViewer1, Qt::Key_Delete);
        QCOMPARE(w->HTMLViewer1->toPlainText(), QString("Hello proxy page"));
        QCOMPARE(clipboard->text(), QString("kept"));
        w->close();
    }

    // page is the expected temp.html; an empty value means the origin's own page is checked by its
    // opening instead. In an address with ';', only the part after ';' is used as the URL, and it
    // never reaches the origin.
    void connectionTest_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("page");    // temp.html
        QTest::addColumn<QString>("log");
        QTest::addColumn<bool>("proxied");
        const QString port = QString::number(m_proxy.port);
        // Mode 3 logs server, port and masked authorization, then two blank lines and the body,
        // each line ending in '\n'.
        QTest::newRow("manual proxy, plain reply")
            << "3" << "/text/hello" << "<html><body>hello</body></html>"
            << "Proxy Server: 127.0.0.1\nProxy Port: " + port + "\nProxy Authorization: Basic ********\n\n\nhello\n" << true;
        QTest::newRow("direct, a page of its own")
            << "0" << "/page" << "" << "Proxy: None\n\n\n" << false;
        QTest::newRow("direct, failure shown as a page")
            << "1" << "/slowheader/0;file:///etc/passwd" << "<html><body>Connection Error</body></html>"
            << "Proxy: None\n\n\nConnection Error\n" << false;
    }
    void connectionTest()
    {
        QFETCH(QString, mode);
        QFETCH(QString, address);
        QFETCH(QString, page);
        QFETCH(QString, log);
        QFETCH(bool, proxied);
        ScopedTestServices s;
        kit::makeStore(*s);
        store("iProxy=" + mode);
        frmProxy* w = frmProxy::instance();
        // Fields filled without a key release are stored by the test in manual mode.
        w->txtServer->setText("127.0.0.1");
        w->txtPort->setText(QString::number(m_proxy.port));
        w->chkAuth->setChecked(true);
        w->txtUser->setText("kid");
        w->txtPass->setText("pw");
        w->ta1->setPlainText("old log");
        // The fields were set from code, so in modes 0 and 1 the store keeps them empty.
        w->txtURL->setText(address.contains(';') ? address.section(';', 1) : m_origin.url(address));
        w->cmdGO_Action();

        const QByteArray written = kit::readFile(kit::programFolder(*s) + "/temp.html");
        // The origin's /page is written unchanged to temp.html, and the log ends with that page
        // plus '\n'.
        if (page.isEmpty()) {
            QVERIFY(written.startsWith("<HTML><body><p>Hi there</p><img"));
            QVERIFY2(w->HTMLViewer1->toPlainText().contains("Hi there"), qPrintable(w->HTMLViewer1->toPlainText()));
            QCOMPARE(w->ta1->toPlainText(), log + QString::fromUtf8(written) + "\n");
        } else {
            QCOMPARE(QString::fromUtf8(written), page);
            QCOMPARE(w->ta1->toPlainText(), log);
        }
        // The log is scrolled back to its start, and no line in it may end in the password.
        QCOMPARE(w->ta1->textCursor().position(), 0);
        QVERIFY(!w->ta1->toPlainText().contains("pw\n"));

        // The viewer shows the reply as plain text: status line, headers, then the body.
        QString viewed = w->HTMLViewer1->toPlainText();
        // Break characters inserted for wrapping are removed before the text is compared.
        viewed.remove(QChar(helpMarkup::kBreak));
        if (address.contains(';')) {
            QCOMPARE(viewed, QString("Connection Error"));
        } else {
            // The viewer holds the status line with 200, a Content-Length header, a blank line,
            // then the body as written.
            QVERIFY2(viewed.startsWith("HTTP/1.") && viewed.contains(" 200 "), qPrintable(viewed));
            QVERIFY(viewed.contains("\nContent-Length: "));
            const QString body = page.isEmpty() ? QString::fromUtf8(written) : QString("hello");
            QVERIFY(viewed.endsWith("\n\n" + body));
            // Three formats at most, so markup in the reply is not rendered as styling.
            QVERIFY(w->HTMLViewer1->document()->allFormats().size() <= 3);
        }
        // The controls reach the store only in mode 3; in modes 0 and 1 the server and password
        // stay empty.
        QCOMPARE(getPrefsData("sProxyServer", ""), QString(mode == "3" ? "127.0.0.1" : ""));
        QCOMPARE(getPrefsData("sProxyPass", ""), QString(mode == "3" ? "pw" : ""));

        // The shown page asked for nothing of its own: the origin saw the test's request only.
        QTest::qWait(200);
        // The 200 ms wait gives any request made by the shown page time to arrive. The file row
        // must cause none, and every other row exactly one.
        const QList<QJsonObject> seen = m_origin.requests();
        QCOMPARE(seen.size(), address.contains(';') ? 0 : 1);
        for (const QJsonObject& r : seen) {
            QCOMPARE(netkit::viaProxy(r), proxied);
            QVERIFY(!netkit::carriesCredentials(r));
        }
        w->close();
    }

    // A long reply shows its headers and the start of its body, every word breakable.
    void longReplyShownInPart()
    {
        ScopedTestServices s;
        kit::makeStore(*s);
        store("iProxy=0");
        frmProxy* w = frmProxy::instance();
        w->txtURL->setText(m_origin.url("/huge/2"));
        w->cmdGO_Action();
        const QString viewed = w->HTMLViewer1->toPlainText();
        QVERIFY(viewed.startsWith("HTTP/1."));
        // A newline and an ellipsis mark where the body was cut.
        QVERIFY(viewed.endsWith("\n\u2026"));
        // The bound is 110% of kShownBodyBytes in integer arithmetic plus 1024, which leaves room
        // for headers and break characters.
        QVERIFY(viewed.size() < frmProxy::kShownBodyBytes * 11 / 10 + 1024);
        qsizetype run = 0, longest = 0;
        for (const QChar c : viewed) {
            // run counts characters since the last space or break character, so longest is the
            // longest unbreakable stretch.
            run = (c == QChar(helpMarkup::kBreak) || c.isSpace()) ? 0 : run + 1;
            longest = std::max(longest, run);
        }
        QVERIFY(longest <= helpMarkup::kMaxWordChars);
        // The log ends with the same start of the reply.
        const QString log = w->ta1->toPlainText();
        // The log ends the same way, with an ellipsis line and a closing newline, and keeps the
        // same size bound.
        QVERIFY(log.endsWith("\n\u2026\n"));
        QVERIFY(log.size() < frmProxy::kShownBodyBytes * 11 / 10 + 1024);
        w->close();
    }

    // Only a plain web address without user info is passed on to openedUrls. File, javascript and
    // credential-carrying links open nothing.
    void pageLinksOnlyToTheWeb_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("web") << "https://example.org/a" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("credentials") << "http://kid:pw@example.org/" << false;
    }
    void pageLinksOnlyToTheWeb()
    {
        QFETCH(QString, link);
        ScopedTestServices s;
        kit::makeStore(*s);
        frmProxy* w = frmProxy::instance();
        // followLink is called directly, as a click on a link in the page would.
        w->HTMLViewer1->followLink(QUrl(link));
        QFETCH(bool, opened);
        QCOMPARE(s->openedUrls, opened ? QStringList{link} : QStringList{});
        w->close();
    }
};

QTEST_MAIN(TestProxyWindow)
#include "tst_proxywindow.moc"
