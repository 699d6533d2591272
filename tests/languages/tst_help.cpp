// The help builders and the help window. This process has the English help text in its
// resources folder and no "Localization" text, fixed once at start because text items
// are read once per process; the builder that needs "Localization" is tested in
// tst_langresources.
#include "LangTestKit.h"

#include "languages/HelpMarkup.h"
#include "languages/LanguageFile.h"
#include "languages/frmHelp.h"

#include <QPainter>
#include <QScrollBar>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace modLanguages;
using namespace kit;

namespace {

QString wrapped(const QString& links)
{
    return "<font face='Helvetica'><h3>" + kToc + links + "</h3></font>";
}

QString helpGroup(const QString& code, const QString& name, const QStringList& lines)
{
    return kit::group(code, name, "", lines);
}

const QString kResourceHelp =
    kit::file("4.0", helpGroup("en", kEnglish, {"<APP_HELP_HTML>Welcome to [ProgramName]<h1>Colours</h1>Pick one.</APP_HELP_HTML>"}));
const QString kResourcePage = kHead + kToc + "<a href='#Colours'>Colours</a><BR>"
    + "\nWelcome to Tintabel<a name='Colours'></a><h1>Colours</h1>Pick one.\n" + kEnd;

// A page long enough to scroll, with its last section far below the contents.
QString longHelp()
{
    QStringList lines{"<APP_HELP_HTML>Intro<h1>Top</h1>first"};
    for (int i = 0; i < 300; ++i)
        lines << QString("<p>line %1</p>").arg(i);
    lines << "<h1>Bottom</h1>the end</APP_HELP_HTML>";
    return kit::file("1.0", helpGroup("de", kGerman, lines));
}
// A page as the help view draws it, 580 pixels wide.
QImage drawn(const QString& html)
{
    HelpView view;
    view.setHtml(html);
    QTextDocument* doc = view.document();
    doc->setTextWidth(580);
    QImage image(600, int(doc->size().height()) + 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    doc->drawContents(&painter);
    return image;
}
// What a shown page holds that its layout's cost follows.
struct Shape {
    int blocks = 0;
    qsizetype longestBlock = 0;
    qsizetype longestRun = 0; // characters with no place to break a line
    int deepestList = 0;
    int frames = 0;           // tables and other frames inside the page
    int images = 0;
};

Shape shapeOf(QTextDocument* doc)
{
    Shape s;
    s.frames = int(doc->rootFrame()->childFrames().size());
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        ++s.blocks;
        s.longestBlock = std::max(s.longestBlock, qsizetype(b.length()));
        if (QTextList* list = b.textList())
            s.deepestList = std::max(s.deepestList, list->format().indent());
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                ++s.images;
    }
    qsizetype run = 0;
    for (const QChar c : doc->toRawText()) {
        const bool breaks = c == QLatin1Char(' ') || c == QLatin1Char('\n') || c == QLatin1Char('\t')
            || c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QChar(helpMarkup::kBreak);
        run = breaks ? 0 : run + 1;
        s.longestRun = std::max(s.longestRun, run);
    }
    return s;
}

// As many of `unit` as a help text may hold and still pass every bound of a help file.
QString filled(const QString& unit)
{
    return unit.repeated((kMaxHelpPageBytes - 64 * 1024) / unit.size());
}
} // namespace

class TestHelp : public QObject {
    Q_OBJECT
    kit::TextResourceFixture m_resources;
    QString m_startFolder;

private slots:
    void initTestCase()
    {
        m_resources.install({{"HelpEN", kResourceHelp.toUtf8()}});
        m_startFolder = QDir::currentPath();
    }
    void init() { kit::start(); }
    void cleanup() { QDir::setCurrent(m_startFolder); }
    void cleanupTestCase() { resetProgramState(); }

    void loadHelp_data()
    {
        QTest::addColumn<QString>("file"); // kNone: no Help.xml
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("version");
        const QString two = kit::file(
            "2.5", helpGroup("de", kGerman, {"<APP_HELP_HTML>Intro<h1>Start</h1>Text one", "<h1>Ende</h1>Text two</APP_HELP_HTML>"}));
        const QString twoPage = kHead + wrapped("<a href='#Start'>Start</a><BR><a href='#Ende'>Ende</a><BR>")
            + "\nIntro<a name='Start'></a><h1>Start</h1>Text one\n<a name='Ende'></a><h1>Ende</h1>Text two\n" + kEnd;
        QTest::newRow("two sections") << two << kGerman << twoPage << "2.5";
        QTest::newRow("star and case") << two << "*gERMAN - deutsch" << twoPage << "2.5";
        QTest::newRow("no h1") << kit::file("2", helpGroup("de", kGerman, {"<APP_HELP_HTML>Just text</APP_HELP_HTML>"}))
                               << kGerman << kHead + wrapped("") + "\nJust text\n" + kEnd << "2";
        QTest::newRow("section without </h1>")
            << kit::file("2", helpGroup("de", kGerman, {"<APP_HELP_HTML>A<h1>B</h1>b<h1>no end</APP_HELP_HTML>"}))
            << kGerman
            << kHead + wrapped("<a href='#B'>B</a><BR><a href='#'></a><BR>")
                   + "\nA<a name='B'></a><h1>B</h1>b<a name=''></a><h1>no end\n" + kEnd
            << "2";
        QTest::newRow("placeholders in titles")
            << kit::file("2", helpGroup("de", kGerman,
                                        {"<APP_HELP_HTML><h1>About [ProgramName]</h1>By [CompanyName], [Website] "
                                         "[WebsiteURL]</APP_HELP_HTML>"}))
            << kGerman
            << kHead + wrapped("<a href='#About Tintabel'>About Tintabel</a><BR>")
                   + "\n<a name='About Tintabel'></a><h1>About Tintabel</h1>By Tintabel, My Website "
                     "https://www.vantrelsoftware.example/tintabel/\n"
                   + kEnd
            << "2";
        QTest::newRow("other item text stays")
            << kit::file("2", helpGroup("de", kGerman, {"<FRMX_A>x</FRMX_A>", "<app_help_html>H</App_Help_Html>"}))
            << kGerman << kHead + wrapped("") + "\n<FRMX_A>x</FRMX_A>\nH\n" + kEnd << "2";
        QTest::newRow("first of two groups")
            << kit::file("3", helpGroup("de", kGerman, {"<APP_HELP_HTML>one</APP_HELP_HTML>"})
                                  + helpGroup("de", kGerman, {"<APP_HELP_HTML>two</APP_HELP_HTML>"}))
            << kGerman << kHead + wrapped("") + "\none\n" + kEnd << "3";
        QTest::newRow("no group of the name") << two << kEnglish << "" << "2.5";
        QTest::newRow("unclosed version kept")
            << QString(two).replace("</LOCALIZATION_FILE_VERSION>", "") << kGerman << twoPage << "1";
        QTest::newRow("empty file") << "" << kGerman << "" << "1";
        QTest::newRow("missing file") << kNone << kGerman << "PREVIOUS" << "1";
    }
    void loadHelp()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        ScopedTestServices s;
        // The contents heading comes from the loaded translation where it has one.
        aLangData = {"<MSG_TOC>inhalt</MSG_TOC>"};
        strHelpFile = "PREVIOUS";
        QDir().mkpath(kit::programFolder(*s));
        if (file != kNone)
            QVERIFY(kit::writeFile(helpFile(), file.toUtf8()));
        LoadHelp(name);
        // As at a start: the page is not built until it is wanted.
        QCOMPARE(helpBuildCounts().pages, 0);
        QTEST(helpVersion, "version");
        QFETCH(QString, page);
        page.replace(kToc, "<H1>Inhalt</H1>");
        QCOMPARE(helpPage(), page);
        QCOMPARE(strHelpFile, page);
        // Asked again, the same page is not built again.
        const qint64 built = helpBuildCounts().pages;
        QVERIFY(built <= 1);
        LoadHelp(name);
        QCOMPARE(helpPage(), page);
        QCOMPARE(helpBuildCounts().pages, built);
    }

    // A help text whose page would be too large is never built whole: the English help
    // is shown instead, and the work stops at the bound.
    void boundedPages_data()
    {
        QTest::addColumn<int>("sections");
        QTest::addColumn<int>("titleLength");
        QTest::addColumn<int>("padding"); // characters of plain text after the sections
        QTest::addColumn<bool>("built");
        QTest::newRow("1000 sections") << 1000 << 8 << 0 << true;
        QTest::newRow("1001 sections") << 1001 << 8 << 0 << false;
        QTest::newRow("many headings, 9 MiB") << 1024 * 1024 << 0 << 0 << false;
        QTest::newRow("just under 2 MiB") << 0 << 0 << 2 * 1024 * 1024 - 300 << true;
        QTest::newRow("text over 2 MiB") << 0 << 0 << 2 * 1024 * 1024 + 10 << false;
        // Each title stands three times in the page: 700 x 3 x 1000 is past 2 MiB.
        QTest::newRow("long titles past 2 MiB") << 1000 << 700 << 0 << false;
    }
    void boundedPages()
    {
        QFETCH(int, sections);
        QFETCH(int, titleLength);
        QFETCH(int, padding);
        QFETCH(bool, built);
        ScopedTestServices s;
        QDir().mkpath(kit::programFolder(*s));
        QString help = "<APP_HELP_HTML>Intro";
        const QString title(titleLength, QChar('t'));
        for (int i = 0; i < sections; ++i)
            help += "<h1>" + title + "</h1>";
        help += QString(padding, QChar('p')) + "</APP_HELP_HTML>";
        QVERIFY(kit::writeFile(helpFile(), kit::file("2", helpGroup("de", kGerman, {help})).toUtf8()));

        LoadHelp(kGerman);
        const QString page = helpPage();
        QCOMPARE(page.startsWith(kHead + wrapped("")), sections == 0 && built);
        QCOMPARE(page == kResourcePage, !built);
        QVERIFY(page.toUtf8().size() <= kMaxHelpPageBytes);
        if (built)
            QCOMPARE(page.count("<a name='"), sections);
        QVERIFY(helpBuildCounts().sections <= kMaxHelpSections);
        QCOMPARE(helpBuildCounts().pages, 1);
        // The help file itself is left as it is.
        QVERIFY(QFile::exists(helpFile()));
    }

    // A help file with more lines or bytes than a download may have is not read: the
    // English help stands in for it.
    void helpFileOutOfBoundsIsNotRead_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("padding");
        QTest::addColumn<bool>("read");
        QTest::newRow("100,000 lines") << 100000 << 0 << true;
        QTest::newRow("100,001 lines") << 100001 << 0 << false;
        QTest::newRow("over 8 MiB") << 20 << 8 * 1024 * 1024 << false;
    }
    void helpFileOutOfBoundsIsNotRead()
    {
        QFETCH(int, lines);
        QFETCH(int, padding);
        QFETCH(bool, read);
        ScopedTestServices s;
        QDir().mkpath(kit::programFolder(*s));
        QString file = kit::file("2", helpGroup("de", kGerman, {"<APP_HELP_HTML>Hilfe<h1>Eins</h1>" + QString(padding, 'p')}));
        file.replace("</TRANSLATION_ITEMS>", QString("\n").repeated(lines - 1 - int(languageFile::lineCount(file.toUtf8().trimmed())))
                                                 + "</APP_HELP_HTML>\n</TRANSLATION_ITEMS>");
        QCOMPARE(languageFile::lineCount(file.toUtf8().trimmed()), qsizetype(lines));
        QVERIFY(kit::writeFile(helpFile(), file.toUtf8()));
        helpVersion = "1";
        LoadHelp(kGerman);
        QCOMPARE(helpPage() == kResourcePage, !read);
        QCOMPARE(helpVersion, read ? QString("2") : QString("1"));
    }

    // English help comes from the resources folder only: a HelpEN.xml in the working folder
    // is never read.
    void loadHelpLocal_data()
    {
        QTest::addColumn<QString>("file"); // HelpEN.xml in the working folder; kNone: absent
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("version");
        QTest::newRow("file in the working folder is ignored")
            << kit::file("3.0", helpGroup("en", "english - ENGLISH", {"<APP_HELP_HTML>Hi<h1>One</h1>x</APP_HELP_HTML>"}))
            << kResourcePage << "4.0";
        QTest::newRow("empty file in the working folder is ignored") << "" << kResourcePage << "4.0";
        QTest::newRow("resource text") << kNone << kResourcePage << "4.0";
    }
    void loadHelpLocal()
    {
        QFETCH(QString, file);
        ScopedTestServices s;
        QTemporaryDir folder;
        QVERIFY(QDir::setCurrent(folder.path()));
        if (file != kNone)
            QVERIFY(kit::writeFile(folder.filePath("HelpEN.xml"), file.toUtf8()));
        strHelpFile = "PREVIOUS";
        LoadHelpLocal();
        QTEST(strHelpFile, "page");
        QTEST(helpVersion, "version");
    }

    // The help that comes with the program looks as it always did: its pages, with and
    // without the contents' font, are drawn the same as the view shows them.
    void shippedHelpKeepsItsLook_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("help");
        const QString shipped = QString::fromUtf8(kit::readFile(sourceResourcesFolder() + "/HelpEN.txt"));
        const QString local = QString::fromUtf8(kit::readFile(sourceResourcesFolder() + "/Localization.txt"));
        for (const QString& text : {shipped, local}) {
            for (const QString& name : languageFile::groupNames(text)) {
                const QString items = languageFile::items(*languageFile::findGroup(text, name));
                const qsizetype from = items.indexOf("<APP_HELP_HTML>");
                const qsizetype to = items.indexOf("</APP_HELP_HTML>");
                QVERIFY(from >= 0 && to > from);
                QTest::newRow(qPrintable((text == shipped ? "HelpEN " : "Localization ") + name))
                    << name << items.mid(from, to + 16 - from);
            }
        }
        QVERIFY(QTest::currentTestFailed() == false);
    }
    void shippedHelpKeepsItsLook()
    {
        QFETCH(QString, name);
        QFETCH(QString, help);
        ScopedTestServices s;
        QDir().mkpath(kit::programFolder(*s));
        QVERIFY(kit::writeFile(helpFile(), kit::file("1", helpGroup("xx", name, {help})).toUtf8()));
        LoadHelp(name);
        const QString wrapped = helpPage();
        QVERIFY(wrapped.contains("<h1>"));
        QString bare = wrapped;
        bare.replace("<font face='Helvetica'><h3>", "").replace("</h3></font>", "");
        for (const QString& page : {wrapped, bare}) {
            const QImage before = drawn(page), now = drawn(helpMarkup::shownPage(page));
            QCOMPARE(now.size(), before.size());
            QVERIFY(now == before);
        }
    }

    // Help files that pass every bound of a download but would take a rich-text view hours
    // to lay out, or fetch or run something: the view gets a page of bounded nesting, blocks
    // and words, without tables, pictures or scripts, and with the words of the file.
    void hostileHelpFiles_data()
    {
        QTest::addColumn<QString>("help");
        QTest::addColumn<QString>("kept");   // a text of the file the page shows
        QTest::addColumn<QString>("absent"); // a text it does not
        const auto nested = [](const QString& open, int levels) { return open.repeated(levels) + "deep"; };
        QTest::newRow("21 nested tables") << "<h1>Hilfe</h1>" + nested("<table><tr><td>", 21) << "deep" << "<td>";
        QTest::newRow("30 nested tables") << "<h1>Hilfe</h1>" + nested("<table><tr><td>", 30) << "deep" << "<td>";
        QTest::newRow("30 nested lists") << nested("<ul><li>", 30) << "deep" << "<li>";
        QTest::newRow("30 nested quotes") << nested("<blockquote>", 30) << "deep" << "<blockquote>";
        QTest::newRow("30 nested bold") << nested("<b>", 30) + "</b>after" << "after" << "<b>";
        QTest::newRow("a word of 1 MB") << "<h1>Wort</h1>" + QString(1024 * 1024, 'w') << "wwww" << "<h1>";
        QTest::newRow("1 MB of no-break spaces") << "x" + QString("&nbsp;").repeated(170000) + "y" << "x" << "&nbsp;";
        QTest::newRow("a script") << "<p>Hallo</p><script>document.write('evil')</script>" << "Hallo" << "evil";
        QTest::newRow("a picture from the web") << "<p>Bild <img src=\"http://127.0.0.1:1/x.png\"> da</p>" << "Bild da"
                                                << "x.png";
        QTest::newRow("2 MiB of <p>") << filled("<p>") + "end" << "end" << "<p>";
        QTest::newRow("2 MiB of <br>") << "a" + filled("<br>") + "end" << "end" << "<br>";
        QTest::newRow("2 MiB of <li>x") << filled("<li>x") << "x" << "<li>";
        QTest::newRow("2 MiB of <p>x</p>") << filled("<p>x</p>") << "x" << "<p>";
        // Three bytes each in the file.
        QTest::newRow("1.9 MiB of paragraph separators")
            << (QString("x") + QChar(QChar::ParagraphSeparator)).repeated(480000) << "x x" << "xx";
        QTest::newRow("2 MiB of words in one paragraph") << "<p>" + filled("ab ") << "ab ab" << "<p>";
        QString sections;
        for (int i = 0; i < kMaxHelpSections; ++i)
            sections += QString("<h1>Teil %1</h1><p>").arg(i) + QString("wort ").repeated(400) + "</p>";
        QTest::newRow("1000 sections of 2 KiB") << sections << "Teil 999" << "<h1>";
    }
    void hostileHelpFiles()
    {
        QFETCH(QString, help);
        ScopedTestServices s;
        QDir().mkpath(kit::programFolder(*s));
        QVERIFY(kit::writeFile(helpFile(), kit::file("1", helpGroup("de", kGerman, {"<APP_HELP_HTML>" + help + "</APP_HELP_HTML>"})).toUtf8()));
        strLang = kGerman;
        frmHelp* w = frmHelp::instance();
        // The file passed the bounds: its own page was built, not the English one.
        QVERIFY(helpPage().contains(help.left(200)));
        QTextDocument* doc = w->HTMLViewer1->document();
        const Shape shape = shapeOf(doc);
        QCOMPARE(shape.frames, 0);
        QCOMPARE(shape.images, 0);
        QVERIFY2(shape.deepestList <= helpMarkup::kMaxNesting, qPrintable(QString::number(shape.deepestList)));
        QVERIFY2(shape.longestRun <= helpMarkup::kMaxWordChars, qPrintable(QString::number(shape.longestRun)));
        // A block's characters, the places to break among them and the last word.
        const int blockBound = helpMarkup::kMaxBlockChars * (helpMarkup::kMaxWordChars + 1) / helpMarkup::kMaxWordChars
            + helpMarkup::kMaxWordChars + 2;
        QVERIFY2(shape.longestBlock <= blockBound, qPrintable(QString::number(shape.longestBlock)));
        QVERIFY2(shape.blocks <= helpMarkup::kMaxBreaks + 2 * helpMarkup::kMaxNesting + help.size() / helpMarkup::kMaxBlockChars,
                 qPrintable(QString::number(shape.blocks)));
        QString plain = doc->toPlainText();
        plain.remove(QChar(helpMarkup::kBreak));
        QFETCH(QString, kept);
        QFETCH(QString, absent);
        QVERIFY(plain.contains(kept));
        QVERIFY(!plain.contains(absent));
        // Laid out whole at the view's width.
        doc->setTextWidth(580);
        QVERIFY(doc->size().height() > 0);
        w->close();
    }

    void englishWindowFromShippedHelp()
    {
        ScopedTestServices s;
        strLang = kEnglish;
        aLangData = {"<FRMHELP_CAPTION>Hilfe</FRMHELP_CAPTION>"};
        frmHelp* w = frmHelp::instance();
        QCOMPARE(w->windowTitle(), QString("Help"));
        QCOMPARE(strHelpFile, kResourcePage);
        QVERIFY(s->messages.isEmpty());
        const QString temp = kit::programFolder(*s) + "/temphelp.html";
        QCOMPARE(w->fTempHelp, temp);
        QCOMPARE(kit::readFile(temp), kResourcePage.toUtf8());
        QVERIFY(w->HTMLViewer1->toPlainText().contains("Welcome to Tintabel"));
        QCOMPARE(frmHelp::instance(), w);
        QVERIFY(w->close());
        QVERIFY(!QFile::exists(temp));
        QVERIFY(!QFile::exists(helpFile()));
    }

    void helpFileWindowIsTranslated()
    {
        ScopedTestServices s;
        QDir().mkpath(kit::programFolder(*s));
        QVERIFY(kit::writeFile(helpFile(), longHelp().toUtf8()));
        strLang = kGerman;
        aLangData = {"<FRMHELP_CAPTION>Hilfe</FRMHELP_CAPTION>"};
        frmHelp* w = frmHelp::instance();
        QCOMPARE(w->windowTitle(), QString("Hilfe"));
        QVERIFY(w->HTMLViewer1->toPlainText().contains("the end"));
        QVERIFY(QFile::exists(kit::programFolder(*s) + "/temphelp.html"));
        w->close();
        QVERIFY(!QFile::exists(kit::programFolder(*s) + "/temphelp.html"));
    }

    void contentsLinkScrolls()
    {
        ScopedTestServices s;
        QDir().mkpath(kit::programFolder(*s));
        QVERIFY(kit::writeFile(helpFile(), longHelp().toUtf8()));
        strLang = kGerman;
        frmHelp* w = frmHelp::instance();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        HelpView* view = w->HTMLViewer1;
        QScrollBar* bar = view->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);

        // The first "Bottom" of the page is its link in the contents.
        const QTextCursor link = view->document()->find("Bottom");
        QVERIFY(!link.isNull());
        QTextCursor inside(view->document());
        inside.setPosition(link.selectionStart() + 2);
        const QPoint at = view->cursorRect(inside).center();
        QCOMPARE(view->anchorAt(at), QString("#Bottom"));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(bar->value() > bar->maximum() / 2);
        QVERIFY(s->openedUrls.isEmpty());
        w->close();
    }

    void links_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("http") << "http://www.example.org/page" << QStringList{"http://www.example.org/page"};
        QTest::newRow("https") << "HTTPS://www.example.org/" << QStringList{"https://www.example.org/"};
        QTest::newRow("file") << "file:///etc/passwd" << QStringList();
        QTest::newRow("ftp") << "ftp://example.org/x" << QStringList();
        QTest::newRow("javascript") << "javascript:alert(1)" << QStringList();
        QTest::newRow("relative page") << "other.html" << QStringList();
    }
    void links()
    {
        QFETCH(QString, url);
        ScopedTestServices s;
        strLang = kEnglish;
        frmHelp* w = frmHelp::instance();
        const QString before = w->HTMLViewer1->toHtml();
        emit w->HTMLViewer1->anchorClicked(QUrl(url));
        QTEST(s->openedUrls, "opened");
        QCOMPARE(w->HTMLViewer1->toHtml(), before);
        QVERIFY(w->HTMLViewer1->source().isEmpty());
        // Nothing a page names is ever loaded.
        QVERIFY(!w->HTMLViewer1->loadResource(QTextDocument::ImageResource, QUrl(url)).isValid());
        QVERIFY(!w->HTMLViewer1->loadResource(QTextDocument::HtmlResource, QUrl(url)).isValid());
        w->close();
    }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
