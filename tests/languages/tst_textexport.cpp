/*
 * Checks getLangXML, which turns a window's visible texts into one
 * "<PREFIX_NAME>text</PREFIX_NAME>" line each. The name is upper-cased and any array or tab index
 * is appended. sampleWindow builds a window holding each control kind the export handles, plus
 * some it skips. kBody is the output expected after the title item. The tests vary the title,
 * export an empty window, feed a translation made from the export back through translateForm, and
 * export the book maker window.
 */
#include "LangTestKit.h"
#include "books/frmMakeBook.h"
#include "languages/TranslationFiles.h"
#include "platform/Controls.h"
#include "platform/Widgets.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>

namespace {
// One control of each kind the export knows, and some it passes over.
std::unique_ptr<Window> sampleWindow(const QString& title)
{
    auto w = std::make_unique<Window>();
    w->setWindowTitle(title);
    const QRect r(0, 0, 10, 10);
    // The '&' is dropped without closing the gap, which gives "Name  Co".
    w->addControl<TextLabel>("lblName", kNoIndex, w.get(), r, "Name & Co");
    // Index 0 exports as plain CMDGO and index 2 as CMDGO2, so element 0 gets no suffix. "&&" is
    // removed whole, which gives "Go again".
    w->addControl<QPushButton>("cmdGo", 0, w.get(), r, "Go");
    w->addControl<QPushButton>("cmdGo", 2, w.get(), r, "Go &&again");
    // A single blank is skipped, but two blanks are exported unchanged. The check box's "untitled"
    // is skipped.
    w->addControl<QPushButton>("cmdBlank", kNoIndex, w.get(), r, " ");
    w->addControl<QPushButton>("cmdTwo", kNoIndex, w.get(), r, "  ");
    w->addControl<QCheckBox>("chkU", kNoIndex, w.get(), r, "untitled");
    // Markup in a caption is exported as it is.
    w->addControl<QRadioButton>("rbSize", 1, w.get(), r, "<b>big</b>");
    w->addControl<QGroupBox>("grpA", kNoIndex, w.get(), r, "Colours");
    // The picture button, the line edit and the image well produce no items.
    w->addControl<PictureButton>("cmdUp", kNoIndex, w.get(), r)->setText("Up");
    w->addControl<QLineEdit>("txtName", kNoIndex, w.get(), r, "typed");
    w->addControl<ImageWell>("imgA", kNoIndex, w.get(), r);
    auto* tabs = w->addControl<QTabWidget>("tabMain", kNoIndex, w.get(), r);
    tabs->addTab(new QWidget, "First");
    // Neither this tab nor the "-" tab is exported. Tab items put the tab index after the control
    // index, so tab 0 of tabX element 1 becomes TABX10.
    tabs->addTab(new QWidget, "https://www.vantrelsoftware.example/");
    tabs->addTab(new QWidget, "-");
    auto* tabs1 = w->addControl<QTabWidget>("tabX", 1, w.get(), r);
    tabs1->addTab(new QWidget, "A");
    // The toolbar gets no item of its own. Of its actions only Open Book and Clear appear; the
    // separator, the empty action and "Untitled" are skipped.
    auto* bar = w->addControl<QToolBar>("Toolbar1", kNoIndex, w.get(), r);
    bar->addAction("Open Book")->setObjectName("tiOpen");
    bar->addSeparator();
    bar->addAction("")->setObjectName("tiEmpty");
    bar->addAction("Untitled")->setObjectName("tiSep");
    bar->addAction("Clear")->setObjectName("tiClear");

    auto* menus = new QMenuBar(w.get());
    QMenu* file = menus->addMenu("&File");
    file->menuAction()->setObjectName("mnuFile");
    file->addAction("&Save")->setObjectName("FileSave");
    file->addSeparator();
    QMenu* more = file->addMenu("More");
    more->menuAction()->setObjectName("mnuMore");
    // Items below a submenu are not exported, and neither is the "-" item.
    more->addAction("Deep")->setObjectName("mnuDeep");
    file->addAction("-")->setObjectName("FileDash");
    // A menu with an empty title gives no item, but its action X still does.
    QMenu* empty = menus->addMenu("");
    empty->menuAction()->setObjectName("mnuEmpty");
    empty->addAction("X")->setObjectName("mnuX");
    w->setWindowMenuBar(menus);
    return w;
}

const QString kBody = QStringLiteral(
    "<P_LBLNAME>Name  Co</P_LBLNAME>\n"
    "<P_CMDGO>Go</P_CMDGO>\n"
    "<P_CMDGO2>Go again</P_CMDGO2>\n"
    "<P_CMDTWO>  </P_CMDTWO>\n"
    "<P_RBSIZE1><b>big</b></P_RBSIZE1>\n"
    "<P_GRPA>Colours</P_GRPA>\n"
    "<P_TABMAIN0>First</P_TABMAIN0>\n"
    "<P_TABX10>A</P_TABX10>\n"
    "<P_TIOPEN>Open Book</P_TIOPEN>\n"
    "<P_TICLEAR>Clear</P_TICLEAR>\n"
    "<P_MNUFILE>File</P_MNUFILE>\n"
    "<P_FILESAVE>Save</P_FILESAVE>\n"
    "<P_MNUMORE>More</P_MNUMORE>\n"
    "<P_MNUX>X</P_MNUX>\n");
} // namespace

class TestTextExport : public QObject {
    Q_OBJECT

    std::unique_ptr<ScopedTestServices> m_services;

private slots:
    void init()
    {
        // Services exist before kit::start runs. cleanup resets program state before dropping
        // them.
        m_services = std::make_unique<ScopedTestServices>();
        kit::start();
    }

    void cleanup()
    {
        resetProgramState();
        m_services.reset();
    }

    void eachKindToItsItems_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("first");
        // Only the '&' leaves the title. "Untitled" in any letter case drops the title item, while
        // an empty title or "-" still writes one.
        QTest::newRow("title") << "Book & Co" << "<P_CAPTION>Book  Co</P_CAPTION>\n";
        QTest::newRow("Untitled gives no title item") << "Untitled" << "";
        QTest::newRow("in any letter case") << "UNTITLED" << "";
        QTest::newRow("empty title gives an empty item") << "" << "<P_CAPTION></P_CAPTION>\n";
        QTest::newRow("a dash title is still written") << "-" << "<P_CAPTION>-</P_CAPTION>\n";
    }

    void eachKindToItsItems()
    {
        QFETCH(QString, title);
        QFETCH(QString, first);
        const auto w = sampleWindow(title);
        QCOMPARE(modLanguages::getLangXML(w.get(), "P"), first + kBody);
    }

    void nothingToExport()
    {
        Window w;
        w.setWindowTitle("untitled");
        // With nothing to export the result is an empty string, not a lone newline.
        QCOMPARE(modLanguages::getLangXML(&w, "P"), QString());
    }

    // A translation made from the items reaches the very texts they came from.
    void itemsTranslateBack()
    {
        const auto w = sampleWindow("Title");
        const QString exported = modLanguages::getLangXML(w.get(), "P");
        QStringList translated;
        // The text after the first '>' is trimmed before "T-" goes in front, so "<P_CMDTWO>
        // </P_CMDTWO>" becomes "<P_CMDTWO>T-</P_CMDTWO>". The capital T is unaffected by the
        // first-letter raising that translation applies.
        for (const QString& line : exported.split('\n', Qt::SkipEmptyParts)) {
            const qsizetype open = line.indexOf('>') + 1;
            translated << line.left(open) + "T-" + line.mid(open).trimmed();
        }
        modLanguages::aLangData = translated;
        modLanguages::translateForm(w.get(), "P");
        // The one exception: translation looks a tab up by its panel's name without the
        // panel's array index, so the tab of element 1 keeps its text.
        QString expected = translated.join('\n') + '\n';
        expected.replace("<P_TABX10>T-A</P_TABX10>", "<P_TABX10>A</P_TABX10>");
        const QStringList got = modLanguages::getLangXML(w.get(), "P").split('\n');
        const QStringList want = expected.split('\n');
        // Lines are compared one by one before the counts, so a failure names the first line that
        // differs.
        for (int i = 0; i < qMin(got.size(), want.size()); ++i)
            QCOMPARE(got[i], want[i]);
        QCOMPARE(got.size(), want.size());
    }

    void bookMakerWindow()
    {
        // The expected lines follow the book maker window's designed texts in control order.
        QCOMPARE(modLanguages::getLangXML(frmMakeBook::instance(), "FRMMAKEBOOK"),
                 QString("<FRMMAKEBOOK_CAPTION>Book Maker</FRMMAKEBOOK_CAPTION>\n"
                         "<FRMMAKEBOOK_PUSHBUTTON1>Open Images</FRMMAKEBOOK_PUSHBUTTON1>\n"
                         "<FRMMAKEBOOK_CMBCOMPRESS>Save Book</FRMMAKEBOOK_CMBCOMPRESS>\n"
                         "<FRMMAKEBOOK_STATICTEXT1>Name:</FRMMAKEBOOK_STATICTEXT1>\n"
                         "<FRMMAKEBOOK_STATICTEXT2>Thumbnail:</FRMMAKEBOOK_STATICTEXT2>\n"
                         "<FRMMAKEBOOK_PUSHBUTTON2>Browse</FRMMAKEBOOK_PUSHBUTTON2>\n"
                         "<FRMMAKEBOOK_CMDCLEAR>Revert</FRMMAKEBOOK_CMDCLEAR>\n"));
    }
};

QTEST_MAIN(TestTextExport)
#include "tst_textexport.moc"
