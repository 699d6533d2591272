// The windows the main window opens, on a real X screen under a window manager (run by
// run_on_x.sh): each is transient for the main window, stays above it when the child clicks
// the page, and closes with Escape. Everything is read from the X server, as xprop would.
#include "MainWindowKit.h"
#include "XScreen.h"
#include "books/frmMakeBook.h"
#include "books/frmOpenBook.h"
#include "app/frmAbout.h"
#include "languages/frmHelp.h"
#include "languages/frmLangs.h"
#include "mainwindow/modMainForm.h"
#include "net/frmProxy.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <functional>

namespace {

constexpr int kWait = 10000; // ms; a window manager answers well within this
constexpr quint32 kEscapeKeysym = 0xff1b;

// Opens a window as the program does; answers the window opened.
using Opener = std::function<Window*()>;

Window* byMenu(const char* item, const std::function<Window*()>& existing)
{
    modMainForm::handleMenuItem(QString::fromLatin1(item));
    return existing();
}

} // namespace
Q_DECLARE_METATYPE(Opener)

class TestOwnedWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<XScreen> x;
    mwkit::Session session;
    frmMain* main = nullptr;

    xcb_window_t idOf(QWidget* w) const { return xcb_window_t(w->winId()); }

    int stackIndex(QWidget* w) const { return x->stacking().indexOf(idOf(w)); }

    // Managed by the window manager: listed in its stacking order.
    bool managed(QWidget* w) const { return stackIndex(w) >= 0; }

    bool active(QWidget* w) const
    {
        return x->activeWindow() == idOf(w) && QApplication::activeWindow() == w;
    }

    // A point of the page that no other window covers.
    QPoint pageUncovered() const
    {
        const QRect page(main->PaintArea->mapToGlobal(QPoint(0, 0)), main->PaintArea->size());
        const QRect inner = page.adjusted(12, 12, -12, -12);
        for (const QPoint p : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()}) {
            bool covered = false;
            for (const QWidget* other : QApplication::topLevelWidgets())
                covered = covered || (other != main && other->isVisible() && other->frameGeometry().contains(p));
            if (!covered)
                return p;
        }
        return {};
    }

    // The child clicks the page; the window manager makes the main window the active one,
    // which also shows that no window blocks it.
    void clickPage()
    {
        const QPoint p = pageUncovered();
        QVERIFY(!p.isNull());
        QVERIFY(x->click(p.x(), p.y()));
        QVERIFY(QTest::qWaitFor([&] { return active(main); }, kWait));
    }

    void checkOwnedAndAbove(Window* w)
    {
        QVERIFY(w);
        QVERIFY(QTest::qWaitFor([&] { return managed(w) && active(w); }, kWait));
        QCOMPARE(x->transientFor(idOf(w)), idOf(main));
        QVERIFY(x->property(idOf(w), "_NET_WM_WINDOW_TYPE").contains(x->atom("_NET_WM_WINDOW_TYPE_DIALOG")));
        QVERIFY(!x->property(idOf(w), "_NET_WM_STATE").contains(x->atom("_NET_WM_STATE_MODAL")));
        QVERIFY(stackIndex(w) > stackIndex(main));
        // Centred on the main window; the two frames differ by at most a title bar.
        const QPoint offset = w->frameGeometry().center() - main->frameGeometry().center();
        QVERIFY2(qAbs(offset.x()) <= 16 && qAbs(offset.y()) <= 16,
                 qPrintable(QString("%1,%2").arg(offset.x()).arg(offset.y())));
    }

    // Escape typed into the window, as the child types it, closes it.
    void checkEscapeCloses(Window* w)
    {
        QPointer<Window> guard = w;
        const xcb_window_t id = idOf(w);
        // A click on its title bar makes it the active window again.
        const QRect frame = w->frameGeometry();
        QVERIFY(x->click(frame.center().x(), (frame.top() + w->geometry().top()) / 2));
        QVERIFY(QTest::qWaitFor([&] { return active(w); }, kWait));
        QVERIFY(x->key(kEscapeKeysym));
        QVERIFY(QTest::qWaitFor([&] { return !guard && !x->stacking().contains(id); }, kWait));
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        x = std::make_unique<XScreen>();
        QVERIFY(x->connected());
        QVERIFY2(QTest::qWaitFor([&] { return x->windowManagerRunning(); }, kWait), "no window manager");
        // The main window as a child has it: shown maximised by the window manager.
        main = session.open(true);
        QVERIFY(main);
        main->Show();
        QVERIFY(QTest::qWaitFor([&] { return managed(main) && active(main); }, kWait));
        QVERIFY(QTest::qWaitFor([&] { return main->isMaximized(); }, kWait));
    }

    void cleanupTestCase() { session.close(); }

    void staysAboveTheClickedPage_data()
    {
        QTest::addColumn<Opener>("open");
        QTest::newRow("Open Book") << Opener([] { return byMenu("FileOpenBook", [] { return frmOpenBook::existing(); }); });
        QTest::newRow("Book Maker") << Opener([] { return byMenu("mnuBook", [] { return frmMakeBook::existing(); }); });
        QTest::newRow("Help") << Opener([] { return byMenu("mnuViewHelp", [] { return frmHelp::existing(); }); });
        QTest::newRow("About") << Opener([] { return byMenu("mnuAboutThis", [] { return frmAbout::existing(); }); });
        QTest::newRow("Languages")
            << Opener([] { return byMenu("mnuChangeLanguages", [] { return frmLangs::existing(); }); });
        // Shown by the web fetcher when a proxy asks for authentication.
        QTest::newRow("Connection Settings") << Opener([] {
            frmProxy::instance()->Show();
            return frmProxy::existing();
        });
    }

    void staysAboveTheClickedPage()
    {
        QFETCH(Opener, open);
        Window* w = open();
        checkOwnedAndAbove(w);
        if (QTest::currentTestFailed())
            return;
        clickPage();
        QVERIFY2(stackIndex(w) > stackIndex(main), "the window went behind the main window");
        QVERIFY(w->isVisible());
        checkEscapeCloses(w);
    }

    // A second window opened over the first sends neither behind the main window.
    void aboutOverHelp()
    {
        Window* help = byMenu("mnuViewHelp", [] { return frmHelp::existing(); });
        checkOwnedAndAbove(help);
        Window* about = byMenu("mnuAboutThis", [] { return frmAbout::existing(); });
        checkOwnedAndAbove(about);
        QVERIFY(stackIndex(help) > stackIndex(main));
        clickPage();
        QVERIFY(stackIndex(help) > stackIndex(main));
        QVERIFY(stackIndex(about) > stackIndex(main));
        checkEscapeCloses(about);
        QVERIFY(stackIndex(help) > stackIndex(main));
        checkEscapeCloses(help);
    }
};

QTEST_MAIN(TestOwnedWindows)
#include "x11_ownedwindows.moc"
