#include "ProgramState.h"
#include "TestServices.h"
#include "app/frmAbout.h"
#include "app/frmAgreement.h"
#include "app/frmSplash.h"
#include "app/frmStartup.h"
#include "app/modQuorlan.h"
#include "app/modVantrel.h"
#include "languages/frmLangs.h"
#include "languages/modLanguages.h"
#include "mainwindow/frmMain.h"
#include "platform/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool shown(QWidget* w)
{
    return w && w->isVisible();
}

// The start sequence and the router, as the application object runs them.
void startProgram()
{
    resetProgramState();
    modVantrel::eventAppOpen();
    frmStartup::instance()->doOpen();
}
} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { resetProgramState(); }

    void brandValuesAfterStart()
    {
        ScopedTestServices s;
        resetProgramState();
        modVantrel::eventAppOpen();
        using namespace modVantrel;
        QCOMPARE(vantrelProgName, QStringLiteral("Tintabel"));
        QCOMPARE(vantrelProgramTitle, QStringLiteral("Tintabel"));
        QCOMPARE(vantrelWebsiteCaption, QStringLiteral("My Website"));
        QCOMPARE(vantrelProgNumber, 31);
        QVERIFY(vantrelBanner);
        QVERIFY(!vantrelBannerFull);
        QVERIFY(!vantrelAppStore);
        QVERIFY(vantrelBannerURL.isEmpty());
        QCOMPARE(modLanguages::strLang, QStringLiteral("English - English"));
        QVERIFY(QFile::exists(s->userData + "/Tintabel/prefs.rsd"));
    }

    void routing_data()
    {
        QTest::addColumn<bool>("store");
        QTest::addColumn<QString>("agreed");
        QTest::addColumn<QString>("chose");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first run") << false << "" << "" << "agreement";
        QTest::newRow("agreed, no language") << false << "True" << "" << "language";
        QTest::newRow("both given") << false << "True" << "True" << "splash";
        QTest::newRow("any text counts as agreed") << false << "False" << "x" << "splash";
        QTest::newRow("language without agreement") << false << "" << "True" << "agreement";
        QTest::newRow("store edition, first run") << true << "" << "" << "main";
    }

    void routing()
    {
        QFETCH(bool, store);
        QFETCH(QString, agreed);
        QFETCH(QString, chose);
        QFETCH(QString, expected);
        ScopedTestServices s;
        resetProgramState();
        modVantrel::eventAppOpen();
        modVantrel::vantrelAppStore = store;
        if (!agreed.isEmpty())
            modQuorlan::savePrefsData("UserAgreement2", agreed);
        if (!chose.isEmpty())
            modQuorlan::savePrefsData("ChoseLang", chose);
        frmStartup::instance()->doOpen();

        QCOMPARE(shown(frmAgreement::existing()), expected == "agreement");
        QCOMPARE(shown(frmLangs::existing()), expected == "language");
        QCOMPARE(shown(frmSplash::existing()), expected == "splash");
        QCOMPARE(shown(frmMain::existing()), expected == "main");
        QCOMPARE(modLanguages::frmCallingName, QString(expected == "language" ? "Startup" : ""));
    }

    void firstRunThroughTheRealWindows()
    {
        ScopedTestServices s;
        s->resources = sourceResourcesFolder();
        startProgram();

        frmAgreement* agreement = frmAgreement::existing();
        QVERIFY(shown(agreement));
        QCOMPARE(agreement->windowTitle(), QStringLiteral("Tintabel"));
        QCOMPARE(agreement->size(), QSize(541, 417));
        QVERIFY(!agreement->cmdNext->isEnabled());
        QTest::mouseClick(agreement->chkUser, Qt::LeftButton, {}, QPoint(5, 10));
        QVERIFY(agreement->cmdNext->isEnabled());
        QTest::mouseClick(agreement->chkUser, Qt::LeftButton, {}, QPoint(5, 10));
        QVERIFY(!agreement->cmdNext->isEnabled());
        QTest::mouseClick(agreement->chkUser, Qt::LeftButton, {}, QPoint(5, 10));
        QTest::mouseClick(agreement->cmdNext, Qt::LeftButton);
        QCOMPARE(modQuorlan::getPrefsData("UserAgreement2", ""), QStringLiteral("True"));
        flushDeletes();
        QVERIFY(!frmAgreement::existing());

        frmLangs* langs = frmLangs::existing();
        QVERIFY(shown(langs));
        QCOMPARE(modLanguages::frmCallingName, QStringLiteral("Startup"));
        QCOMPARE(langs->cmbLang->currentText(), QStringLiteral("English - English"));
        QTest::mouseClick(langs->cmdOK, Qt::LeftButton);
        QCOMPARE(modQuorlan::getPrefsData("Language", ""), QStringLiteral("English - English"));
        QCOMPARE(modQuorlan::getPrefsData("ChoseLang", ""), QStringLiteral("True"));
        QVERIFY(modLanguages::frmCallingName.isEmpty());
        flushDeletes();
        QVERIFY(!frmLangs::existing());

        frmSplash* splash = frmSplash::existing();
        QVERIFY(shown(splash));
        QCOMPARE(splash->size(), QSize(480, 320));
        QCOMPARE(splash->windowTitle(), QStringLiteral("Tintabel"));
        QVERIFY(!frmMain::existing());
        QTRY_VERIFY_WITH_TIMEOUT(shown(frmMain::existing()), 5000);
        QVERIFY(!splash->isVisible());
        QVERIFY(frmSplash::existing()); // hidden, not closed
        QCOMPARE(frmMain::existing()->windowTitle(), QStringLiteral("Tintabel"));
        QVERIFY(s->quitCodes.isEmpty());

        // The second start goes straight to the splash.
        startProgram();
        QVERIFY(shown(frmSplash::existing()));
        QVERIFY(!frmAgreement::existing());
        QVERIFY(!frmLangs::existing());
    }

    void decliningQuitsAndStoresNothing_data()
    {
        QTest::addColumn<bool>("viaCloseBox");
        QTest::newRow("Cancel") << false;
        QTest::newRow("close box") << true;
    }

    void decliningQuitsAndStoresNothing()
    {
        QFETCH(bool, viaCloseBox);
        ScopedTestServices s;
        startProgram();
        frmAgreement* agreement = frmAgreement::existing();
        QVERIFY(shown(agreement));
        if (viaCloseBox)
            agreement->close();
        else
            QTest::mouseClick(agreement->cmdCancel, Qt::LeftButton);
        QCOMPARE(s->quitCodes, QList<int>{0});
        QCOMPARE(modQuorlan::getPrefsData("UserAgreement2", "absent"), QStringLiteral("absent"));
    }

    void closingTheLanguageWindowDuringStartupQuits()
    {
        ScopedTestServices s;
        resetProgramState();
        modVantrel::eventAppOpen();
        modQuorlan::savePrefsData("UserAgreement2", "True");
        frmStartup::instance()->doOpen();
        QVERIFY(shown(frmLangs::existing()));
        frmLangs::existing()->close();
        QCOMPARE(s->quitCodes, QList<int>{0});
        QVERIFY(modLanguages::frmCallingName.isEmpty());
        QCOMPARE(modQuorlan::getPrefsData("ChoseLang", ""), QString());
    }

    void brokenStoreStillReachesTheSplash()
    {
        ScopedTestServices s;
        QFile blocker(s->userData + "/Tintabel");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        startProgram();
        QCOMPARE(s->messages.size(), 2); // the store could not be made, twice
        frmAgreement* agreement = frmAgreement::existing();
        QVERIFY(shown(agreement));
        agreement->chkUser->setChecked(true);
        QTest::mouseClick(agreement->cmdNext, Qt::LeftButton);
        QVERIFY(shown(frmLangs::existing()));
        QTest::mouseClick(frmLangs::existing()->cmdOK, Qt::LeftButton);
        QVERIFY(shown(frmSplash::existing()));
        QVERIFY(s->quitCodes.isEmpty());
    }

    void aboutWindow()
    {
        ScopedTestServices s;
        resetProgramState();
        modVantrel::eventAppOpen();
        frmAbout* about = frmAbout::instance();
        about->show();
        QCOMPARE(about->windowTitle(), QStringLiteral("Tintabel"));
        QCOMPARE(about->txtProgramName->text(), QStringLiteral("Tintabel"));
        QCOMPARE(about->txtVersion->text(), QStringLiteral("1.0"));
        QCOMPARE(about->txtOwner->text(), modVantrel::vantrelCompany);
        QCOMPARE(about->txtWebsite->text(), QStringLiteral("My Website"));
        QCOMPARE(about->size(), QSize(501, 232));
        QTest::mouseClick(about->txtWebsite, Qt::LeftButton);
        QCOMPARE(s->openedUrls, QStringList{"https://www.vantrelsoftware.example/tintabel/"});

        // A loaded language other than English adds the page-translation fragment.
        modLanguages::strLangShort = "fr";
        QTest::mouseClick(about->txtWebsite, Qt::LeftButton);
        QCOMPARE(s->openedUrls.last(), QStringLiteral("https://www.vantrelsoftware.example/tintabel/#googtrans/en/fr"));

        const QRect before = about->lblVersion->geometry();
        about->resize(700, 400);
        QCOMPARE(about->lblVersion->geometry(), before);

        QCOMPARE(frmAbout::instance(), about);
        about->txtOwner->setText("changed");
        QCOMPARE(frmAbout::instance()->txtOwner->text(), QStringLiteral("changed"));
        about->close();
        flushDeletes();
        QVERIFY(!frmAbout::existing());
        QCOMPARE(frmAbout::instance()->txtOwner->text(), modVantrel::vantrelCompany);
    }

    void mainWindowIsSingleAndClosingQuits()
    {
        ScopedTestServices s;
        resetProgramState();
        modVantrel::eventAppOpen();
        frmMain* main = frmMain::instance();
        QCOMPARE(frmMain::instance(), main);
        main->Show();
        main->close();
        QCOMPARE(s->quitCodes, QList<int>{0});
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
