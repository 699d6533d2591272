// The web fetcher against a real origin and a real tinyproxy on loopback.
#include "../languages/LangTestKit.h"
#include "NetTestKit.h"

#include "net/WebFetch.h"
#include "net/frmProxy.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QUrl>

using namespace modUsefulFunctions;

namespace {
// Reply texts that the fetch rows compare exactly with reply.text. kTooMany and kInfinite tell a
// redirect chain that runs past its limit apart from a redirect that leads back to the address it
// came from.
const QString kError = QStringLiteral("Connection Error");
const QString kTooMany = QStringLiteral("Connection Error - Too many redirects");
const QString kInfinite = QStringLiteral("Connection Error - Infinite redirects");
const QString kAuthNeeded = QStringLiteral("Authentication Required");
// The only message-box text a proxy credential demand may raise; the fetch case compares the first
// recorded message with it.
const QString kAuthMessage =
    QStringLiteral("Your proxy requires authentication.  Please configure your proxy settings and try again.");
// The auth proxy's password. The log test checks that neither it nor its Basic encoding ever
// reaches the log area.
const QString kPassword = QStringLiteral("s3cr3t-pw");

// Environment variables set for one case and removed afterwards.
struct ScopedEnv {
    // The names the constructor set, kept so the destructor unsets exactly those. Earlier values
    // are not restored; the variables are simply removed.
    QList<QByteArray> names;
    // Takes "name=value;name=value". Each pair splits at its first '=', so a value may itself hold
    // '='. Empty segments, such as one after a trailing ';', are skipped, and an empty string sets
    // nothing.
    explicit ScopedEnv(const QString& assignments)
    {
        for (const QString& pair : assignments.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const qsizetype eq = pair.indexOf(QLatin1Char('='));
            names << pair.left(eq).toUtf8();
            qputenv(names.last().constData(), pair.mid(eq + 1).toUtf8());
        }
    }
    // Runs even when a QVERIFY returns early from the case, so proxy variables never carry into
    // later rows.
    ~ScopedEnv()
    {
        for (const QByteArray& name : names)
            qunsetenv(name.constData());
    }
};
} // namespace

// Drives fetchURL and getURLSource against a loopback origin and two proxies, one open and one
// requiring the user "kid" with kPassword. All three start once for the whole run. Each row stores
// its proxy settings and environment, fetches, and then checks the reply, the timing, the message
// boxes and the requests logged by the origin.
class TestFetcher : public QObject {
    Q_OBJECT
    netkit::Origin m_origin;
    // The open proxy, whose port replaces "$P". m_auth is the credential-checking proxy, whose
    // port replaces "$A".
    netkit::Proxy m_plain;
    netkit::Proxy m_auth;

    // "$O" is the origin's address, "$P" the plain proxy's and "$A" the auth proxy's port.
    QString expand(QString text) const
    {
        // Each replace works on the text left by the one before. For example, "$O/text/hello"
        // becomes m_origin.url("") followed by "/text/hello", and "$P" and "$A" become decimal
        // port numbers.
        return text.replace("$O", m_origin.url("")).replace("$P", QString::number(m_plain.port)).replace("$A", QString::number(m_auth.port));
    }

    // The proxy settings of one case: "none", "plain", "auth", "auth-nocreds",
    // "auth-wrong", or "manual:<server>:<port>".
    void storeProxy(const QString& proxy)
    {
        using modQuorlan::savePrefsData;
        // "0" stores no proxy and "3" a manual proxy, matching the modes the window test shows.
        // Server, user, password and auth flag are written for every case; the port only where a
        // proxy is named.
        savePrefsData("iProxy", proxy == "none" ? "0" : "3");
        savePrefsData("sProxyServer", "127.0.0.1");
        savePrefsData("sProxyUser", "kid");
        // "auth-wrong" stores a password the auth proxy rejects. "auth-nocreds" keeps the right
        // password but stores bProxyAuth as False, so the rows expect the proxy to demand
        // credentials.
        savePrefsData("sProxyPass", proxy == "auth-wrong" ? "wrong" : kPassword);
        savePrefsData("bProxyAuth", proxy == "auth" || proxy == "auth-wrong" ? "True" : "False");
        // "plain" gets the open proxy's port. Any name starting with "auth" gets the auth proxy's
        // port. "none" leaves the port unwritten.
        if (proxy == "plain")
            savePrefsData("iProxyPort", QString::number(m_plain.port));
        else if (proxy.startsWith("auth"))
            savePrefsData("iProxyPort", QString::number(m_auth.port));
        else if (proxy.startsWith("manual:")) {
            const QStringList parts = proxy.split(':');
            savePrefsData("sProxyServer", parts.value(1));
            savePrefsData("iProxyPort", expand(parts.value(2)));
        }
    }

private slots:
    // If any of the three fails to start, QtTest runs none of the test functions, since every row
    // depends on them.
    void initTestCase()
    {
        QVERIFY(m_origin.start());
        QVERIFY(m_plain.start());
        QVERIFY(m_auth.start("kid", kPassword));
    }
    // Runs before each row. Clearing the origin's log lets the requests column count only what
    // that row sent.
    void init()
    {
        kit::start();
        m_origin.clear();
    }
    void cleanupTestCase() { resetProgramState(); }

    // timeout goes to fetchURL; seconds bounds the wall time of that one call. requests counts
    // arrivals at the origin, proxied says how each arrived, and messages counts message boxes
    // shown.
    void fetch_data()
    {
        QTest::addColumn<QString>("proxy");
        QTest::addColumn<QString>("env");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("timeout");
        QTest::addColumn<QString>("text");   // "~x": holds x
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("requests");   // at the origin
        QTest::addColumn<bool>("proxied");
        QTest::addColumn<int>("messages");
        QTest::addColumn<double>("seconds"); // at most

        QTest::newRow("direct") << "none" << "" << "$O/text/hello" << 30 << "hello" << true << 1 << false << 0 << 5.0;
        QTest::newRow("blanks sent encoded") << "none" << "" << "$O/text/a b" << 30 << "a b" << true << 1 << false << 0 << 5.0;
        // Ten redirects are followed to the end: the first request plus ten more give 11 at the
        // origin. With eleven, the same 11 requests are made and then kTooMany is returned, so the
        // limit is ten redirects.
        QTest::newRow("ten redirects") << "none" << "" << "$O/chain/10" << 30 << "end of chain" << true << 11 << false << 0 << 5.0;
        QTest::newRow("eleven redirects") << "none" << "" << "$O/chain/11" << 30 << kTooMany << false << 11 << false << 0 << 5.0;
        // A redirect to the same address, or to one that differs only in letter case, must be
        // reported as kInfinite after the single first request.
        QTest::newRow("redirect to itself") << "none" << "" << "$O/self" << 30 << kInfinite << false << 1 << false << 0 << 5.0;
        QTest::newRow("itself in other case") << "none" << "" << "$O/selfcase" << 30 << kInfinite << false << 1 << false << 0 << 5.0;
        // These rows expect every redirect target refused with kError after one request: a file or
        // javascript address, a relative path, a missing target, user info (percent-encoded so it
        // stays one query value), and port 0.
        QTest::newRow("redirect to file") << "none" << "" << "$O/to?loc=file:///etc/passwd" << 30 << kError << false << 1 << false << 0 << 5.0;
        QTest::newRow("redirect to script") << "none" << "" << "$O/to?loc=javascript:alert(1)" << 30 << kError << false << 1 << false << 0 << 5.0;
        QTest::newRow("relative redirect") << "none" << "" << "$O/to?loc=/text/x" << 30 << kError << false << 1 << false << 0 << 5.0;
        QTest::newRow("redirect without address") << "none" << "" << "$O/to" << 30 << kError << false << 1 << false << 0 << 5.0;
        QTest::newRow("redirect with credentials")
            << "none" << "" << "$O/to?loc=" + QString::fromLatin1(QUrl::toPercentEncoding("http://a:b@127.0.0.1:1/text/x")) << 30 << kError
            << false << 1 << false << 0 << 5.0;
        QTest::newRow("redirect to port 0") << "none" << "" << "$O/to?loc=http://127.0.0.1:0/" << 30 << kError << false << 1 << false << 0 << 5.0;
        // An unfollowed 303 or 307, or an error status, gives ok false while reply.text still
        // holds the origin's body, which contains "<?xml".
        QTest::newRow("303 body") << "none" << "" << "$O/status/303" << 30 << "~<?xml" << false << 1 << false << 0 << 5.0;
        QTest::newRow("307 body") << "none" << "" << "$O/status/307" << 30 << "~<?xml" << false << 1 << false << 0 << 5.0;
        QTest::newRow("404 body") << "none" << "" << "$O/status/404" << 30 << "~<?xml" << false << 1 << false << 0 << 5.0;
        QTest::newRow("500 body") << "none" << "" << "$O/status/500" << 30 << "~<?xml" << false << 1 << false << 0 << 5.0;
        // With a 1-second timeout, a header held back 6 seconds and a body sent slowly must both
        // end within 3.5 seconds. The limit therefore bounds the whole exchange, not each read.
        QTest::newRow("slow header") << "none" << "" << "$O/slowheader/6" << 1 << kError << false << 1 << false << 0 << 3.5;
        QTest::newRow("dripping body") << "none" << "" << "$O/drip" << 1 << kError << false << 1 << false << 0 << 3.5;
        // An oversized body, an oversized Content-Length and a body cut short are all rejected
        // with kError.
        QTest::newRow("huge body") << "none" << "" << "$O/huge/9" << 30 << kError << false << 1 << false << 0 << 10.0;
        QTest::newRow("huge length") << "none" << "" << "$O/biglength" << 30 << kError << false << 1 << false << 0 << 5.0;
        QTest::newRow("truncated body") << "none" << "" << "$O/truncated" << 30 << kError << false << 1 << false << 0 << 5.0;
        // Refused before connecting: no request reaches the origin, and the call must return
        // within one second.
        QTest::newRow("other scheme") << "none" << "" << "ftp://127.0.0.1/x" << 30 << kError << false << 0 << false << 0 << 1.0;
        QTest::newRow("address with user") << "none" << "" << expand("http://kid@127.0.0.1:1/") << 30 << kError << false << 0 << false << 0 << 1.0;

        QTest::newRow("plain proxy") << "plain" << "" << "$O/text/hello" << 30 << "hello" << true << 1 << true << 0 << 5.0;
        QTest::newRow("auth proxy") << "auth" << "" << "$O/text/hello" << 30 << "hello" << true << 1 << true << 0 << 5.0;
        // Three redirects through the auth proxy give four origin requests, each marked as coming
        // through a proxy.
        QTest::newRow("auth proxy, redirects") << "auth" << "" << "$O/chain/3" << 30 << "end of chain" << true << 4 << true << 0 << 5.0;
        // Without accepted credentials, the expected result is kAuthNeeded, exactly one message
        // box and no origin request. The https rows aim at the auth proxy's own port, so the
        // tunnel request itself is the one refused.
        QTest::newRow("auth proxy, no credentials") << "auth-nocreds" << "" << "$O/text/hello" << 30 << kAuthNeeded << false << 0 << false << 1 << 5.0;
        QTest::newRow("auth proxy, tunnel, no credentials")
            << "auth-nocreds" << "" << "https://127.0.0.1:$A/x" << 30 << kAuthNeeded << false << 0 << false << 1 << 5.0;
        // tinyproxy answers a wrong password with 401, also as its answer to a tunnel request.
        QTest::newRow("auth proxy, wrong credentials") << "auth-wrong" << "" << "$O/text/hello" << 30 << kAuthNeeded << false << 0 << false << 1 << 5.0;
        QTest::newRow("auth proxy, tunnel, wrong credentials")
            << "auth-wrong" << "" << "https://127.0.0.1:$A/x" << 30 << kAuthNeeded << false << 0 << false << 1 << 5.0;
        // A refusal from the origin is its reply, never a proxy prompt.
        QTest::newRow("origin 407, direct") << "none" << "" << "$O/status/407" << 30 << "~<?xml" << false << 1 << false << 0 << 5.0;
        // The origin's 407 or 401 body comes back as reply.text with no message box, whether the
        // request goes direct or through a proxy that already let it pass.
        QTest::newRow("origin 407 asking proxy credentials, direct")
            << "none" << "" << "$O/askproxy/407" << 30 << "origin says 407" << false << 1 << false << 0 << 5.0;
        QTest::newRow("origin 407 through a proxy") << "plain" << "" << "$O/askproxy/407" << 30 << "origin says 407" << false << 1 << true << 0 << 5.0;
        QTest::newRow("origin 401 through an auth proxy") << "auth" << "" << "$O/askproxy/401" << 30 << "origin says 401" << false << 1 << true << 0 << 5.0;
        // Proxy variables in the environment change nothing. With "none" stored the request still
        // goes direct, and with "plain" stored the no_proxy lists do not bypass the proxy.
        QTest::newRow("environment proxy ignored")
            << "none" << "http_proxy=http://127.0.0.1:$P;HTTP_PROXY=http://127.0.0.1:$P;all_proxy=http://127.0.0.1:$P" << "$O/text/hello" << 30
            << "hello" << true << 1 << false << 0 << 5.0;
        QTest::newRow("environment exceptions ignored")
            << "plain" << "no_proxy=127.0.0.1,localhost;NO_PROXY=*" << "$O/text/hello" << 30 << "hello" << true << 1 << true << 0 << 5.0;
        // An empty server with a valid port goes direct instead of failing.
        QTest::newRow("manual, empty server goes direct") << "manual::$P" << "" << "$O/text/hello" << 30 << "hello" << true << 1 << false << 0 << 5.0;
        // A server holding anything but a bare host, or a port outside 1 to 65535, fails before
        // any request and within one second.
        QTest::newRow("manual, scheme in server") << "manual:http//127.0.0.1:$P" << "" << "$O/text/hello" << 30 << kError << false << 0 << false << 0 << 1.0;
        QTest::newRow("manual, user in server") << "manual:kid@127.0.0.1:$P" << "" << "$O/text/hello" << 30 << kError << false << 0 << false << 0 << 1.0;
        QTest::newRow("manual, blank in server") << "manual:127.0.0.1 x:$P" << "" << "$O/text/hello" << 30 << kError << false << 0 << false << 0 << 1.0;
        QTest::newRow("manual, port 0") << "manual:127.0.0.1:0" << "" << "$O/text/hello" << 30 << kError << false << 0 << false << 0 << 1.0;
        QTest::newRow("manual, port 65536") << "manual:127.0.0.1:65536" << "" << "$O/text/hello" << 30 << kError << false << 0 << false << 0 << 1.0;
    }
    // Each row gets fresh services and a fresh store before its proxy settings and environment are
    // applied.
    void fetch()
    {
        QFETCH(QString, proxy);
        QFETCH(QString, env);
        QFETCH(QString, address);
        QFETCH(int, timeout);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, requests);
        QFETCH(bool, proxied);
        QFETCH(int, messages);
        QFETCH(double, seconds);
        ScopedTestServices s;
        kit::makeStore(*s);
        storeProxy(proxy);
        ScopedEnv scopedEnv(expand(env));
        bool waitShown = false;
        // The callback runs while the message is up, so it samples the override cursor at that
        // moment. The later nullptr check shows the cursor was removed once the fetch returned.
        s->onMessage = [&](const QString&) {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            waitShown = cursor && cursor->shape() == Qt::WaitCursor;
        };

        QElapsedTimer clock;
        clock.start();
        // Only the fetch itself is timed, so setup and checks do not count against seconds.
        const WebReply reply = fetchURL(expand(address), nullptr, timeout);
        const double took = clock.elapsed() / 1000.0;

        if (text.startsWith('~'))
            QVERIFY2(reply.text.contains(text.mid(1)), qPrintable(reply.text.left(200)));
        else
            QCOMPARE(reply.text, text);
        QCOMPARE(reply.ok, ok);
        QVERIFY2(took <= seconds, qPrintable(QString::number(took)));
        QCOMPARE(s->messages.size(), messages);
        // When a message appears, it must be the proxy prompt, shown under the wait cursor, with
        // the settings window left open and visible.
        if (messages > 0) {
            QCOMPARE(s->messages.first(), kAuthMessage);
            QVERIFY(waitShown);
            QVERIFY(frmProxy::existing() && frmProxy::existing()->isVisible());
        }
        // Neither the busy flag nor an override cursor may outlive the call, on failing rows as
        // well as on passing ones.
        QVERIFY(!fetchInProgress());
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);

        // What reached the origin: how many, by which way, never with credentials.
        QList<QJsonObject> seen;
        QDeadlineTimer settle(2000); // the origin logs before it answers; this is only a guard
        // Polls every 20 ms until the expected count is reached or the 2-second guard runs out. A
        // shortfall fails the comparison that follows, as does any surplus already logged.
        while ((seen = m_origin.requests()).size() < requests && !settle.hasExpired())
            QThread::msleep(20);
        QCOMPARE(seen.size(), requests);
        // Each logged request must match the row's route, and none may be flagged by
        // netkit::carriesCredentials.
        for (const QJsonObject& r : seen) {
            QCOMPARE(netkit::viaProxy(r), proxied);
            QVERIFY(!netkit::carriesCredentials(r));
        }
    }

    // The expected log lines are each expanded, then joined. For one redirect, both requests'
    // proxy blocks come before either reply block of two blank lines and the text, and the
    // password shows only as asterisks.
    void logOfOneFetch_data()
    {
        QTest::addColumn<QString>("proxy");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("direct") << "none" << "$O/text/hi" << QStringList{"Proxy: None", "", "", "hi"};
        QTest::newRow("auth proxy, one redirect")
            << "auth" << "$O/chain/1"
            << QStringList{"Proxy Server: 127.0.0.1", "Proxy Port: $A", "Proxy Authorization: Basic ********",
                           "Proxy Server: 127.0.0.1", "Proxy Port: $A", "Proxy Authorization: Basic ********",
                           "", "", "end of chain", "", "", "end of chain"};
        // A refused redirect logs two "Proxy: None" blocks and two kError replies, so the first
        // request's entry also ends in kError rather than the origin's redirect.
        QTest::newRow("refused redirect")
            << "none" << "$O/to?loc=file:///etc/passwd"
            << QStringList{"Proxy: None", "Proxy: None", "", "", kError, "", "", kError};
    }
    void logOfOneFetch()
    {
        QFETCH(QString, proxy);
        QFETCH(QString, address);
        QFETCH(QStringList, log);
        ScopedTestServices s;
        kit::makeStore(*s);
        storeProxy(proxy);
        QPlainTextEdit area;
        getURLSource(expand(address), &area, 0, 30);
        QStringList expected;
        for (const QString& line : log)
            expected << expand(line);
        // The area must equal the expanded lines joined with '\n' plus one closing '\n'.
        QCOMPARE(area.toPlainText(), expected.join('\n') + '\n');
        // Neither the password nor the Base64 of "kid:" plus the password may appear, that being
        // the form Basic authorization sends.
        QVERIFY(!area.toPlainText().contains(kPassword));
        QVERIFY(!area.toPlainText().contains(QByteArray("kid:" + kPassword.toUtf8()).toBase64()));
    }

    // A fetch asked for while another waits on its message box sends nothing, shows nothing.
    void oneFetchAtATime()
    {
        ScopedTestServices s;
        kit::makeStore(*s);
        storeProxy("auth-nocreds");
        QString inner = "unset";
        bool busy = false;
        // Fires while the outer fetch shows its proxy message. The "unset" guard limits it to the
        // first call, which tries a second text fetch and a picture fetch while fetchInProgress is
        // still true.
        s->onMessage = [&](const QString&) {
            if (inner != "unset")
                return;
            busy = fetchInProgress();
            // Both inner fetches must fail at once: kError for the text and false for the picture.
            inner = getURLSource(m_origin.url("/text/inner"), nullptr, 0, 30);
            QVERIFY(!getPictureSource(m_origin.url("/png/4x4"), nullptr, 0, 5));
        };
        // The outer fetch fails at the proxy. Zero origin requests show neither inner fetch went
        // out, and one message shows neither raised a box of its own.
        QCOMPARE(getURLSource(m_origin.url("/text/outer"), nullptr, 0, 30), kAuthNeeded);
        QVERIFY(busy);
        QCOMPARE(inner, kError);
        QCOMPARE(s->messages.size(), 1);
        QCOMPARE(m_origin.requests().size(), 0);
        // Once the outer call has returned, fetching works again; the guard is now set, so this
        // second prompt adds the second message only.
        QCOMPARE(getURLSource(m_origin.url("/text/after"), nullptr, 0, 30), kAuthNeeded);
        QCOMPARE(s->messages.size(), 2);
    }
};

QTEST_MAIN(TestFetcher)
#include "tst_fetcher.moc"
