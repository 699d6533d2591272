// Banners: the list parser, the placement beside the frame, and the start, rotation and
// press against a loopback origin serving lists and pictures.
#include "ProcessMemory.h"
#include "../platform/PictureFixtures.h"
#include "../languages/LangTestKit.h"
#include "NetTestKit.h"

#include "mainwindow/frmMain.h"
#include "net/WebFetch.h"
#include "net/modBanner.h"
#include "platform/Anchors.h"
#include "platform/Widgets.h"

#include <QTimer>

using namespace modBanner;

namespace {

// The state after parsing: "shuffle,rotate,seconds,index" then each slot ("-" when empty)
// as "image,link,width,height,valign,halign".
QString dump()
{
    // Empty slots are null pointers in bannerArray and dump as "-", so a count above the number of
    // banners shows up as trailing dashes.
    QStringList cells;
    for (const auto& b : bannerArray)
        cells << (b ? QStringList{b->ImageURL, b->LinkURL, QString::number(b->Width), QString::number(b->Height),
                                  b->vAlign, b->hAlign}
                          .join(',')
                    : QString("-"));
    // The settings always come first and a '|' always follows them, so a parse that stores no slot
    // dumps as "0,0,0,0|" with nothing after the bar. In the parse rows the fourth value equals
    // the number of banner records read, not the slot count: "count=3" with one banner dumps 1 and
    // three slots.
    return QStringLiteral("%1,%2,%3,%4|").arg(int(bannerShuffle)).arg(int(bannerRotate)).arg(bannerRotateSeconds).arg(bannerIndex)
        + cells.join(';');
}

// Builds a settings record followed by n banner records whose images are i0, i1, … and whose links
// are all l. The row "at most 100 slots" feeds it 150 and expects only the first 100 to be kept.
QString manyBanners(int n)
{
    QString list = "rotate=true,count=0";
    for (int i = 0; i < n; ++i)
        list += QString("|imageurl=i%1,linkurl=l").arg(i);
    return list;
}

// Resident memory in MB: now, and its peak since the last resetPeak().
qint64 residentMB(const char* field)
{
    // Integer division drops the remainder, so 5,000 KiB reads as 4 MB. The memory bounds below
    // compare these whole megabytes.
    return statusKiB(field) / 1024;
}

// The main window's banner controls at its layout size.
struct Stage {
    // The widgets are children of window, so window deletes them when the Stage goes. The sizes
    // below are the ones every geometry in sizeBanner_data is worked from.
    QWidget window;
    Canvas* frame = new Canvas(&window);
    ImageWell* image = new ImageWell(&window);
    QWidget* status = new QWidget(&window);
    QTimer timer;
    Stage()
    {
        // A 1171x650 window holds a frame at x 20 that is 1131 wide and 626 high, and a status bar
        // from y 632 to the bottom.
        window.resize(1171, 650);
        frame->setGeometry(20, 0, 1131, 626);
        // Locked on every edge, the frame grows with the window. locksGatherAndHold relies on
        // this, and each sizeBanner row checks that the locks stay All.
        anchors::lock(frame, anchors::All);
        image->setGeometry(661, 14, 25, 25);
        // Hidden at the start, so any visible image afterwards was shown by startBanners.
        image->setVisible(false);
        status->setGeometry(0, 632, 1171, 18);
    }
    // Bundles the window, frame, image and status bar in the form the banner functions take. The
    // widgets themselves stay owned by window.
    BannerControls controls() { return {&window, frame, image, status}; }
};

QString rect(const QRect& r)
{
    // Gives the "x,y wxh" form used by the expected geometries in sizeBanner_data.
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

// Lists are written to a temporary folder that the loopback origin serves. init clears the
// origin's request log, so each row counts only its own requests. The proxy asks for user kid and
// password pw.
class TestBanners : public QObject {
    Q_OBJECT
    netkit::Origin m_origin;
    netkit::Proxy m_proxy;
    QTemporaryDir m_lists;

    // A list written as name is fetched at the origin's /list/name, as the addresses "$O/list/l"
    // and "/list/scans100.jpg" show.
    void serve(const QString& name, const QString& list)
    {
        QVERIFY(kit::writeFile(m_lists.filePath(name), list.toUtf8()));
    }

private slots:
    void initTestCase()
    {
        // The origin serves m_lists, so the files that serve() writes later are reachable without
        // a restart.
        QVERIFY(m_origin.start(m_lists.path()));
        QVERIFY(m_proxy.start("kid", "pw"));
    }
    void init()
    {
        // Called before every row, so each row starts from kit::start and an empty request log.
        kit::start();
        m_origin.clear();
    }
    void cleanupTestCase() { resetProgramState(); }

    void parse_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("list");
        QTest::addColumn<QString>("state");
        // A reply with no '|' is no list: the parse returns false and every value stays at zero.
        QTest::newRow("no bar") << "Connection Error" << false << "0,0,0,0|";
        // rotate=TRUE reads as true whatever its case. The second banner gives neither sizes nor
        // alignments, so it dumps 0,0 and two empty fields.
        QTest::newRow("settings and two banners")
            << "shuffle=false,rotate=TRUE,rotateseconds=10,count=2|imageurl=a,linkurl=b,width=120,height=600,valign=top,halign=left|imageurl=c,linkurl=d"
            << true << "0,1,10,2|a,b,120,600,top,left;c,d,0,0,,";
        // The blanks around " shuffle " are dropped and shuffle reads as true. "rotate= true"
        // still leaves rotate false, so only the key is trimmed. The empty record after the bar
        // adds no slot.
        QTest::newRow("trimmed settings key") << " shuffle =true,rotate= true|" << true << "1,0,0,0|";
        // In a banner record a blank before imageurl makes an unknown key, so only the link is
        // kept.
        QTest::newRow("blank before a banner key") << "a=b,c=d| imageurl=x,linkurl=y" << true << "0,0,0,1|,y,0,0,,";
        // imageurl=x=y keeps x: whatever follows a second = is dropped.
        QTest::newRow("second = dropped") << "a=b,c=d|imageurl=x=y,linkurl=z" << true << "0,0,0,1|x,z,0,0,,";
        // width is a banner key and rotate a settings key, and each is ignored in the other's
        // record. The settings get rotate true and the banner gets width 7.
        QTest::newRow("keys in the wrong record")
            << "width=5,rotate=true|rotate=true,width=7" << true << "0,1,0,1|,,7,0,,";
        // A record of a single pair is passed over, so count=3 has no effect and the slot count
        // follows the one banner.
        QTest::newRow("count alone is no record") << "count=3|imageurl=a,linkurl=b" << true << "0,0,0,1|a,b,0,0,,";
        // Slots that count adds beyond the banners are left empty.
        QTest::newRow("count above the banners") << "count=3,x=y|imageurl=a,linkurl=b" << true << "0,0,0,1|a,b,0,0,,;-;-";
        // A count below the number of banners cuts none of them: all three are kept. The unknown
        // key b adds nothing.
        QTest::newRow("count below the banners")
            << "count=1,x=y|imageurl=a,b=c|imageurl=d,b=c|imageurl=e,b=c" << true << "0,0,0,3|a,,0,0,,;d,,0,0,,;e,,0,0,,";
        // The one-pair banner imageurl=a is dropped. x=y,z=w holds no known key yet still takes a
        // slot with empty fields.
        QTest::newRow("single pair not stored") << "a=b,c=d|imageurl=a|x=y,z=w" << true << "0,0,0,1|,,0,0,,";
        // CR and LF are removed before the pairs are read, so they join what they split:
        // "image\r\nurl" reads as imageurl and "a\rb" as ab.
        QTest::newRow("line breaks vanish") << "a=b,c=d|image\r\nurl=a\rb,link\nurl=c" << true << "0,0,0,1|ab,c,0,0,,";
        // The empty first record stands as the settings. Later empty records add no slot, and the
        // empty pair between two commas is skipped, so two slots result.
        QTest::newRow("empty records and pairs") << "|a=b,,c=d||imageurl=a,,linkurl=b|" << true << "0,0,0,2|,,0,0,,;a,b,0,0,,";
        // A key without '=' is ignored: rotate stays false, width stays 0 and imageurl stays
        // empty, while linkurl=b is kept.
        QTest::newRow("key without =") << "a=b,rotate|imageurl,linkurl=b,width" << true << "0,0,0,1|,b,0,0,,";
        // A negative count adds no slots.
        QTest::newRow("negative count") << "count=-5,x=y|" << true << "0,0,0,0|";
        // The count is held to 100 slots: here one banner and 99 empty slots.
        QTest::newRow("count far too large") << "count=1000000,x=y|imageurl=a,b=c" << true
                                             << "0,0,0,1|a,,0,0,,;" + QStringList(99, "-").join(';');
        // Sizes are clamped to 0..4096: -20 becomes 0 and 99999 becomes 4096.
        QTest::newRow("sizes clamped") << "a=b,c=d|width=-20,height=99999" << true << "0,0,0,1|,,0,4096,,";
        // A number is read from its start: "x1" gives 0 and "7px" gives 7, and rotateseconds=abc
        // leaves the seconds at 0.
        QTest::newRow("numbers that do not read") << "rotateseconds=abc,x=y|width=x1,height=7px" << true << "0,0,0,1|,,0,7,,";
        // Of the 150 banners only the first 100 are stored, each as "iN,l,0,0,,".
        QTest::newRow("at most 100 slots") << manyBanners(150) << true
                                           << "0,1,0,100|" + [] {
                                                  QStringList s;
                                                  for (int i = 0; i < 100; ++i)
                                                      s << QString("i%1,l,0,0,,").arg(i);
                                                  return s.join(';');
                                              }();
    }
    void parse()
    {
        QFETCH(QString, reply);
        QTEST(parseBannerList(reply), "list");
        // parseBannerList leaves its result in the module's globals, and dump reads them back.
        QTEST(dump(), "state");
    }

    void getBannerData_data()
    {
        QTest::addColumn<QString>("address"); // "$O": the origin
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("switch");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("state");
        // With no address nothing is requested and the result is false, yet the switch stays on.
        QTest::newRow("no address") << "" << "" << false << true << 0 << "0,0,0,0|";
        // A failed request and a reply that is no list both turn vantrelBanner off.
        QTest::newRow("failed request") << "$O/status/404" << "" << false << false << 1 << "0,0,0,0|";
        QTest::newRow("no bar") << "$O/list/l" << "just text" << false << false << 1 << "0,0,0,0|";
        QTest::newRow("a list") << "$O/list/l" << "rotate=true,rotateseconds=2|imageurl=a,linkurl=b" << true << true << 1
                                << "0,1,2,1|a,b,0,0,,";
        // Three slots and two banners: with the lowest choice each time, b ends in the first slot,
        // a in the last and the empty slot in the middle.
        QTest::newRow("shuffled, empty slots too")
            << "$O/list/l" << "shuffle=true,count=3|imageurl=a,x=y|imageurl=b,x=y" << true << true << 1 << "1,0,0,2|b,,0,0,,;-;a,,0,0,,";
    }
    void getBannerData()
    {
        QFETCH(QString, address);
        QFETCH(QString, list);
        // s supplies the hooks the tests steer and read, such as random, network, messages and
        // openedUrls. kit::makeStore prepares it for the code under test.
        ScopedTestServices s;
        kit::makeStore(*s);
        // Always the lowest choice: the shuffle swaps the last slot with the first, and so on.
        s->random = [](int low, int) { return low; };
        serve("l", list);
        // The switch is set on beforehand, so the "switch" column shows whether getBannerData
        // turned it off.
        modVantrel::vantrelBanner = true;
        modVantrel::vantrelBannerURL = QString(address).replace("$O", m_origin.url(""));
        QTEST(modBanner::getBannerData(), "result");
        QTEST(modVantrel::vantrelBanner, "switch");
        // init cleared the log, so this counts only the requests getBannerData made.
        QTEST(int(m_origin.requests().size()), "requests");
        QTEST(dump(), "state");
    }

    void sizeBanner_data()
    {
        QTest::addColumn<QString>("banner"); // width,height,valign,halign
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<int>("locks");
        // A tall banner (height above width) on the left. The image is the banner size plus 10 and
        // sits at iOrigLeft 20. The frame moves right by the image width plus 10 (140) to x 160
        // and narrows to 1131-140 = 991. Its height reaches the status bar at 632.
        QTest::newRow("tall, left, top") << "120,600,top,left" << "20,0 130x610" << "160,0 991x632" << int(anchors::Left | anchors::Top);
        // On the right the image's right edge meets the frame's old right edge: 20+1131-130 =
        // 1021. At the bottom it ends at the status bar: 632-610 = 22. The frame keeps x 20 and
        // narrows to 991.
        QTest::newRow("tall, right, bottom") << "120,600,bottom,right" << "1021,22 130x610" << "20,0 991x632"
                                             << int(anchors::Right | anchors::Bottom);
        // Width equal to height is placed as wide, and "Right" is read whatever its case. The
        // image sits at 1151-110 = 1041, and the frame moves down by 110+10 to y 120, its height
        // 632-120 = 512.
        QTest::newRow("square counts as wide") << "100,100,top,Right" << "1041,0 110x110" << "20,120 1131x512"
                                               << int(anchors::Right | anchors::Top);
        // "middle" and " right", with its blank, match no place: the image stays at 0,0 and takes
        // no locks. The frame keeps its top but loses 80 (70+10) of the 632, leaving 552.
        QTest::newRow("wide, neither place") << "400,60,middle, right" << "0,0 410x70" << "20,0 1131x552" << 0;
        // At the 4096 bound the image grows to 4106 square. The frame is pushed to 4106+10 = 4116
        // and keeps a height of 1.
        QTest::newRow("as large as allowed") << "4096,4096,top,left" << "20,0 4106x4106" << "20,4116 1131x1" << int(anchors::Left | anchors::Top);
        // A size of 0 still yields a 10x10 image, placed bottom left at 632-10 = 622. "BOTTOM" and
        // "LEFT" are read whatever their case, and the frame's height becomes 632-10-10 = 612.
        QTest::newRow("no size") << "0,0,BOTTOM,LEFT" << "20,622 10x10" << "20,0 1131x612" << int(anchors::Left | anchors::Bottom);
    }
    void sizeBanner()
    {
        QFETCH(QString, banner);
        Stage stage;
        const QStringList b = banner.split(',');
        // The first record is a two-pair settings record, so the banner record after it is read.
        QVERIFY(parseBannerList(QString("a=b,c=d|width=%1,height=%2,valign=%3,halign=%4").arg(b[0], b[1], b[2], b[3])));
        bannerIndex = 0;
        // sizeBanner places a left banner at iOrigLeft, here set to the frame's left edge of 20.
        iOrigLeft = 20;
        modBanner::sizeBanner(stage.controls());
        QTEST(rect(stage.image->geometry()), "image");
        QTEST(rect(stage.frame->geometry()), "frame");
        QTEST(anchors::locks(stage.image), "locks");
        // However the image is placed, the frame keeps all its locks.
        QCOMPARE(anchors::locks(stage.frame), int(anchors::All));
    }

    // Locks gather: after a left banner and then a right one, both edges are locked, and
    // the frame keeps its new place when the window grows.
    void locksGatherAndHold()
    {
        Stage stage;
        QVERIFY(parseBannerList("a=b,c=d|width=120,height=600,halign=left,valign=top|width=120,height=600,halign=right,valign=top"));
        iOrigLeft = 20;
        bannerIndex = 0;
        // The left banner moves the frame to x 160. The right banner that follows puts it back at
        // x 20, 991 wide.
        modBanner::sizeBanner(stage.controls());
        bannerIndex = 1;
        modBanner::sizeBanner(stage.controls());
        QCOMPARE(anchors::locks(stage.image), int(anchors::Left | anchors::Right | anchors::Top));
        stage.window.show();
        // The window grows by 100, and the frame, locked on all edges, grows with it from 991 to
        // 1091.
        stage.window.resize(1271, 650);
        QCOMPARE(rect(stage.frame->geometry()), QString("20,0 1091x632"));
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size"); // invalid: no picture
        QTest::newRow("png") << "/png/30x20" << QSize(30, 20);
        QTest::newRow("gif") << "/gif" << QSize(1, 1);
        // The redirect's loc carries the origin's full address once $O is replaced.
        QTest::newRow("through redirects") << "/to?loc=$O/png/7x9" << QSize(7, 9);
        QTest::newRow("bmp is no banner") << "/bmp" << QSize();
        QTest::newRow("page is no picture") << "/page" << QSize();
        // A claimed width above 4096, the largest banner size that sizeBanner accepts, is refused.
        QTest::newRow("claims 5000 wide") << "/pngclaim/5000x10" << QSize();
        // The header passes the size bound, but without pixel data the picture still fails.
        QTest::newRow("claims 4096 square, holds nothing") << "/pngclaim/4096x4096" << QSize();
        QTest::newRow("picture with 404") << "/pngstatus/404" << QSize();
        QTest::newRow("truncated picture") << "/pngtruncated" << QSize();
        // A reply of over 4 MiB yields no picture.
        QTest::newRow("over 4 MiB") << "/huge/5" << QSize();
        // A blank at the end of the address yields no picture.
        QTest::newRow("blank in the address") << "/png/3x3 " << QSize();
        // Refused from their headers before decoding: bounded in time and memory.
        QTest::newRow("JPEG of 100 scans") << "/list/scans100.jpg" << QSize(32, 24);
        QTest::newRow("JPEG of 101 scans") << "/list/scans101.jpg" << QSize();
        QTest::newRow("1x1 GIF frame on a 16000x16000 screen") << "/list/screen.gif" << QSize();
        QTest::newRow("GIF of 1001 frames") << "/list/frames.gif" << QSize();
    }
    void pictures()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        ScopedTestServices s;
        kit::makeStore(*s);
        // The 100-scan JPEG is built from this 32x24 image, which is why that row expects 32x24.
        const QImage small(32, 24, QImage::Format_RGB32);
        QByteArray frames;
        for (int i = 0; i < 1001; ++i)
            frames += picturekit::gifFrame(0, 0, 1, 1);
        QVERIFY(kit::writeFile(m_lists.filePath("scans100.jpg"), picturekit::jpegWithScans(small, 100)));
        QVERIFY(kit::writeFile(m_lists.filePath("scans101.jpg"), picturekit::jpegWithScans(small, 101)));
        QVERIFY(kit::writeFile(m_lists.filePath("screen.gif"), picturekit::gif(16000, 16000, picturekit::gifFrame(0, 0, 1, 1))));
        QVERIFY(kit::writeFile(m_lists.filePath("frames.gif"), picturekit::gif(4, 4, frames)));
        // The fixtures are written to the served folder, so "/list/…" reaches them. The path's $O
        // is replaced before the origin's address is put in front of it.
        const PicturePtr p = modUsefulFunctions::getPictureSource(m_origin.url(QString(path).replace("$O", m_origin.url(""))), nullptr, 0, 5);
        // No picture compares as an invalid QSize, the value the refused rows expect.
        QCOMPARE(p ? QSize(p->width(), p->height()) : QSize(), size);
    }

    void rotationAndPress_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("timer");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QList<int>>("indexes"); // bannerIndex after each tick
        QTest::addColumn<QStringList>("opened"); // by a press after each tick
        // Two banners: a 10x10 on the left opening a.example, and a 20x20 on the right opening
        // b.example. $O is replaced with the origin's address when the list is served.
        const QString two = "|imageurl=$O/png/10x10,linkurl=https://a.example/,width=10,height=10,halign=left,valign=top"
                            "|imageurl=$O/png/20x20,linkurl=https://b.example/,width=20,height=20,halign=right,valign=top";
        // The timer runs at 1000 ms, so with rotateseconds=3 the index changes on ticks 3, 6 and 9
        // and rests in between.
        QTest::newRow("two, every third tick") << "rotate=true,rotateseconds=3" + two << true << true << 9
                                               << QList<int>{0, 0, 1, 1, 1, 0, 0, 0, 1}
                                               << QStringList{"https://a.example/", "https://a.example/", "https://b.example/",
                                                              "https://b.example/", "https://b.example/", "https://a.example/",
                                                              "https://a.example/", "https://a.example/", "https://b.example/"};
        // With no rotateseconds the index changes on every tick.
        QTest::newRow("no seconds: every tick") << "rotate=true,x=y" + two << true << true << 3 << QList<int>{1, 0, 1}
                                                << QStringList{"https://b.example/", "https://a.example/", "https://b.example/"};
        // rotate=false still shows the first banner but starts no timer, so nothing is ticked.
        QTest::newRow("no rotation") << "rotate=false,x=y" + two << true << false << 0 << QList<int>{} << QStringList{};
        // count=5 adds three empty slots. Rotation passes over them and alternates between 0 and
        // 1.
        QTest::newRow("empty slots passed over")
            << "rotate=true,rotateseconds=1,count=5" + two << true << true << 3 << QList<int>{1, 0, 1}
            << QStringList{"https://b.example/", "https://a.example/", "https://b.example/"};
        // After the shuffle the banners sit in slots 1 and 4, and rotation moves only between
        // them.
        QTest::newRow("shuffled list starts at a filled slot")
            << "shuffle=true,rotate=true,count=5" + two << true << true << 2 << QList<int>{4, 1}
            << QStringList{"https://a.example/", "https://b.example/"};
        // A list with empty slots only shows nothing, starts no timer and leaves the frame where
        // it was.
        QTest::newRow("no banner in the list") << "rotate=true,count=3|" << false << false << 0 << QList<int>{} << QStringList{};
        // Links with the file: and javascript: schemes, and a missing link, open nothing on a
        // press, though the banners still rotate through 1, 2 and 0.
        QTest::newRow("links that are no web address")
            << "rotate=true,rotateseconds=1|imageurl=$O/gif,linkurl=file:///etc/passwd|imageurl=$O/gif,linkurl=javascript:x|imageurl=$O/gif,x=y"
            << true << true << 3 << QList<int>{1, 2, 0} << QStringList{};
    }
    void rotationAndPress()
    {
        QFETCH(QString, list);
        QFETCH(bool, shown);
        QFETCH(bool, timer);
        QFETCH(int, ticks);
        QFETCH(QList<int>, indexes);
        QFETCH(QStringList, opened);
        ScopedTestServices s;
        kit::makeStore(*s);
        // A shuffle that leaves the first slot empty when the list has empty slots.
        s->random = [](int low, int high) { return high == 1 ? high : low; };
        serve("l", QString(list).replace("$O", m_origin.url("")));
        modVantrel::vantrelBanner = true;
        modVantrel::vantrelBannerURL = m_origin.url("/list/l");
        Stage stage;
        // startBanners returns whether a banner is shown.
        QCOMPARE(startBanners(stage.controls(), &stage.timer), shown);
        QCOMPARE(stage.image->isVisibleTo(&stage.window), shown);
        QCOMPARE(stage.timer.isActive(), timer);
        if (timer)
            QCOMPARE(stage.timer.interval(), 1000);
        // Stopped so that the test drives each tick itself through handleTimBanner.
        stage.timer.stop();
        // iOrigLeft holds the frame's left edge of 20, from which sizeBanner places left banners.
        QCOMPARE(iOrigLeft, 20);
        if (!shown) {
            QCOMPARE(rect(stage.frame->geometry()), QString("20,0 1131x626"));
            return;
        }
        QStringList pressed;
        for (int i = 0; i < ticks; ++i) {
            // Cleared before each tick so the request count covers only that tick.
            m_origin.clear();
            const int before = bannerIndex;
            handleTimBanner(stage.controls());
            QCOMPARE(bannerIndex, indexes[i]);
            // Every change fetches the picture anew; a tick without one fetches nothing.
            QCOMPARE(m_origin.requests().size(), bannerIndex != before ? 1 : 0);
            // The shown picture stays in place across the ticks, whether or not they change
            // banners.
            QVERIFY(stage.image->image());
            const int before2 = s->openedUrls.size();
            // Each press adds the link it opens, if any, to openedUrls. Only the new entries are
            // gathered.
            handleBannerMousedown();
            pressed += s->openedUrls.mid(before2);
        }
        QCOMPARE(pressed, opened);
    }

    // A banner whose picture failed is not fetched again in the run: the rotation passes
    // its slot over, so a silent picture server costs one time-out, not one per tick.
    void failedPicturesNotFetchedAgain_data()
    {
        QTest::addColumn<QString>("first");  // the first banner's picture; the second is good
        QTest::addColumn<bool>("secondFails");
        QTest::addColumn<QList<int>>("indexes"); // bannerIndex after each of three ticks
        // An answer that never comes: the banner is marked failed after one wait.
        QTest::newRow("silent picture server") << "/silent/30" << false << QList<int>{1, 1, 1};
        QTest::newRow("picture answered with 404") << "/pngstatus/404" << false << QList<int>{1, 1, 1};
        // Port 1 on loopback, where no server answers, so the origin never sees this request.
        QTest::newRow("no server at all") << "http://127.0.0.1:1/x.png" << false << QList<int>{1, 1, 1};
        // The second picture is /page, a page that is no picture, so both slots fail.
        QTest::newRow("both fail") << "/pngstatus/500" << true << QList<int>{1, 1, 1};
    }
    void failedPicturesNotFetchedAgain()
    {
        QFETCH(QString, first);
        QFETCH(bool, secondFails);
        QFETCH(QList<int>, indexes);
        ScopedTestServices s;
        kit::makeStore(*s);
        // Paths starting with '/' go to the origin. Full addresses are used as they are.
        const QString firstUrl = first.startsWith('/') ? m_origin.url(first) : first;
        const QString second = secondFails ? "/page" : "/png/10x10";
        serve("f", QString("rotate=true,rotateseconds=1|imageurl=%1,linkurl=https://a.example/,width=10,height=10"
                           "|imageurl=%2,linkurl=https://b.example/,width=10,height=10")
                       .arg(firstUrl, m_origin.url(second)));
        modVantrel::vantrelBanner = true;
        modVantrel::vantrelBannerURL = m_origin.url("/list/f");
        Stage stage;
        QVERIFY(startBanners(stage.controls(), &stage.timer));
        stage.timer.stop();
        // The first picture fails, yet startBanners still reports true, staying at index 0 with no
        // image.
        QCOMPARE(bannerIndex, 0);
        QVERIFY(!stage.image->image());
        for (int i = 0; i < 3; ++i) {
            handleTimBanner(stage.controls());
            // Slot 0 is marked failed, so each tick passes it over and the index stays at 1.
            QCOMPARE(bannerIndex, indexes[i]);
            QCOMPARE(bool(stage.image->image()), !secondFails);
        }
        const QStringList paths = m_origin.paths();
        // A failed picture on the origin is asked for once. The address with no server never
        // reaches the origin.
        QCOMPARE(paths.count(first), first.startsWith('/') ? 1 : 0);
        // The good picture is fetched at each change, as ever; a failed one once.
        QCOMPARE(paths.count(second), secondFails ? 1 : 3);
        // One flag per slot: the first always failed, the second only in the "both fail" row.
        QCOMPARE(bannerFailed, (std::vector<bool>{true, secondFails}));
        // A press still opens the link of the banner shown.
        handleBannerMousedown();
        QCOMPARE(s->openedUrls, QStringList{"https://b.example/"});
    }

    // A banner list is read in one pass: an all-separator list, as large as a reply may be,
    // costs a few times its own size at most, and a list of tiny records no more.
    void largeListsStaySmall_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::newRow("all separators") << "|";
        QTest::newRow("records of one pair") << "a=b|";
        QTest::newRow("records read") << "a=b,c=d|";
    }
    void largeListsStaySmall()
    {
        QFETCH(QString, unit);
        ScopedTestServices s;
        kit::makeStore(*s);
        // 64 bytes below kMaxTextReply leaves room for the settings record put in front.
        const qsizetype bytes = modUsefulFunctions::kMaxTextReply - 64;
        // Seven characters of settings plus (bytes/size - 2) units keeps the reply under
        // kMaxTextReply. For "|" that is kMaxTextReply-59 characters.
        serve("big", "x=y,y=z" + unit.repeated(bytes / unit.size() - 2));
        modVantrel::vantrelBanner = true;
        modVantrel::vantrelBannerURL = m_origin.url("/list/big");
        // Restarts the VmHWM peak, so the peak read below covers only the fetch and the parse.
        QVERIFY(resetPeak());
        const qint64 before = residentMB("VmRSS:");
        QVERIFY(modBanner::getBannerData());
        const qint64 grown = residentMB("VmHWM:") - before;
        // Rounds the list's size up to whole MB: 3,000,000 bytes gives
        // (3,000,000+1,048,575)/1,048,576 = 3.
        const qint64 sizeMB = (bytes + 1024 * 1024 - 1) / (1024 * 1024);
        QVERIFY2(grown <= 5 * sizeMB, qPrintable(QString("peak grew by %1 MB for a list of %2 MB").arg(grown).arg(sizeMB)));
        // Only the two-pair records are read as banners, and there are enough of them to fill
        // every kMaxSlots slot. Records of one pair and empty records add no slot.
        QCOMPARE(int(bannerArray.size()), unit == "a=b,c=d|" ? kMaxSlots : 0);

        // The parse alone holds nothing beyond the reply.
        const QString reply = "x=y,y=z" + unit.repeated(bytes / unit.size() - 2);
        resetState();
        QVERIFY(resetPeak());
        const qint64 beforeParse = residentMB("VmRSS:");
        QVERIFY(parseBannerList(reply));
        QVERIFY2(residentMB("VmHWM:") - beforeParse <= 2, qPrintable(QString::number(residentMB("VmHWM:") - beforeParse)));
    }

    // The real timer and press wired as the main window wires them.
    void timerDrivesRotation()
    {
        ScopedTestServices s;
        kit::makeStore(*s);
        serve("t", QString("rotate=true,rotateseconds=1|imageurl=%1,linkurl=https://a.example/,width=30,height=30"
                           "|imageurl=%2,linkurl=https://b.example/,width=30,height=30")
                       .arg(m_origin.url("/png/4x4"), m_origin.url("/png/6x6")));
        modVantrel::vantrelBanner = true;
        modVantrel::vantrelBannerURL = m_origin.url("/list/t");
        Stage stage;
        // The timer tick and the image's mouseDown are wired as the main window wires them, so no
        // tick is called by hand here.
        connect(&stage.timer, &QTimer::timeout, this, [&] { handleTimBanner(stage.controls()); });
        connect(stage.image, &ImageWell::mouseDown, this, [] { handleBannerMousedown(); });
        QVERIFY(startBanners(stage.controls(), &stage.timer));
        // Right after the start the first banner's 4x4 picture is shown.
        QCOMPARE(stage.image->image()->width(), 4);
        stage.window.show();
        QTest::mouseClick(stage.image, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(s->openedUrls, QStringList{"https://a.example/"});
        // With rotateseconds=1 and ticks at 1000 ms, the change comes within the 5 s wait.
        QTRY_COMPARE_WITH_TIMEOUT(bannerIndex, 1, 5000);
        QCOMPARE(stage.image->image()->width(), 6);
        QTest::mouseClick(stage.image, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(s->openedUrls, (QStringList{"https://a.example/", "https://b.example/"}));
    }

    // A brand with full banners: the main window's open shows the first banner beside the
    // frame, its timer rotates them and a press on the banner opens its link.
    void mainWindowShowsRotatesAndOpensBanners()
    {
        ScopedTestServices s;
        // Program state is reset after the resources folder is set and before the open event, so
        // the window starts fresh.
        s->resources = sourceResourcesFolder();
        resetProgramState();
        modVantrel::eventAppOpen();
        serve("m", QString("rotate=true,rotateseconds=1"
                           "|imageurl=%1,linkurl=https://a.example/,width=40,height=300,halign=right,valign=top"
                           "|imageurl=%2,linkurl=https://b.example/,width=40,height=300,halign=right,valign=top")
                       .arg(m_origin.url("/png/4x4"), m_origin.url("/png/6x6")));
        // vantrelBannerFull is the switch set here, so the main window's open starts the banners
        // without vantrelBanner.
        modVantrel::vantrelBannerFull = true;
        modVantrel::vantrelBannerURL = m_origin.url("/list/m");
        // instance() creates the window, and its creation runs the banner start, so the banner is
        // already shown and the timer running.
        frmMain* w = frmMain::instance();
        QVERIFY(!w->imgBanner->isHidden());
        QVERIFY(w->timBanner->isActive());
        QCOMPARE(w->imgBanner->image()->width(), 4);
        w->show();
        // A tall banner on the right takes its width off the frame.
        QVERIFY(w->Frame1->geometry().right() < w->imgBanner->geometry().left() + 1);
        QTest::mouseClick(w->imgBanner, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(s->openedUrls, QStringList{"https://a.example/"});
        QTRY_COMPARE_WITH_TIMEOUT(bannerIndex, 1, 5000);
        QCOMPARE(w->imgBanner->image()->width(), 6);
        QTest::mouseClick(w->imgBanner, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(s->openedUrls, (QStringList{"https://a.example/", "https://b.example/"}));
        // Reset again so the main window and its banner state do not carry into later tests.
        resetProgramState();
    }

    // Banners off: the image is hidden and nothing is asked for.
    void switchedOff()
    {
        ScopedTestServices s;
        kit::makeStore(*s);
        modVantrel::vantrelBanner = false;
        modVantrel::vantrelBannerURL = m_origin.url("/list/l");
        Stage stage;
        // Made visible first, so the check after the call shows that startBanners hid it.
        stage.image->setVisible(true);
        QVERIFY(!startBanners(stage.controls(), &stage.timer));
        QVERIFY(!stage.image->isVisibleTo(&stage.window));
        QVERIFY(!stage.timer.isActive());
        QVERIFY(m_origin.requests().isEmpty());
    }

    // A tick while a fetch waits on its message box is skipped: no count, no fetch.
    void tickDuringAFetchIsSkipped()
    {
        ScopedTestServices s;
        kit::makeStore(*s);
        // Two slots, both with the origin's GIF. Nothing has been fetched yet.
        QVERIFY(parseBannerList(QString("x=y,y=z|imageurl=%1,a=b|imageurl=%1,a=b").arg(m_origin.url("/gif"))));
        bannerIndex = 0;
        bannerRotateSeconds = 1;
        Stage stage;
        // The proxy prefs point at the loopback proxy and save no credentials. The fetch below
        // therefore stops at the proxy with "Authentication Required" and shows a message.
        modQuorlan::savePrefsData("iProxy", "3");
        modQuorlan::savePrefsData("sProxyServer", "127.0.0.1");
        modQuorlan::savePrefsData("iProxyPort", QString::number(m_proxy.port));
        int during = -1;
        // Runs a tick while that message is still showing, that is, while the fetch is in
        // progress.
        s->onMessage = [&](const QString&) {
            handleTimBanner(stage.controls());
            during = bannerIndex;
        };
        QCOMPARE(modUsefulFunctions::getURLSource(m_origin.url("/text/x"), nullptr, 0, 30), QString("Authentication Required"));
        // During the fetch the tick neither advanced the index nor counted in iTimBanner.
        QCOMPARE(during, 0);
        QCOMPARE(iTimBanner, 0);
        QVERIFY(!stage.image->image());
        // The request stopped at the proxy, and the skipped tick fetched no picture, so the origin
        // saw nothing.
        QVERIFY(m_origin.requests().isEmpty());
    }
};

QTEST_MAIN(TestBanners)
#include "tst_banners.moc"
