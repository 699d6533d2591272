// Speed of the language texts: loading a language, translating the main window, opening
// the help window and showing a connection test on hostile files, and a start of the real
// program up to the main window's first paint, each with the shipped language files, with
// language files out of bounds and with two files of keys built to collide.
// See README.md for the commands.
#include "BenchMain.h"
#include "CollidingKeys.h"
#include "NetTestKit.h"
#include "TestServices.h"
#include "XRoundTrip.h"
#include "app/App.h"
#include "app/frmSplash.h"
#include "app/modQuorlan.h"
#include "app/modVantrel.h"
#include "languages/LanguageFile.h"
#include "languages/frmHelp.h"
#include "languages/modLanguages.h"
#include "net/frmProxy.h"
#include "mainwindow/frmMain.h"
#include "platform/Picture.h"
#include "platform/Services.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>

namespace {

const QString kFrench = QStringLiteral("French - Français");
constexpr int kJunkLines = 2'000'000;
constexpr int kCollidingLines = 99'995;

qint64 monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The shipped program language file with two million lines of its own in front of the
// French items, where a walk from the top meets them last: distinct items (about 36 MB),
// or, short: lines of three characters, a file of the size a download could have had.
QByteArray twoMillionLineFile(bool shortLines)
{
    QByteArray file = readAll(sourceResourcesFolder() + QStringLiteral("/Localization.txt"));
    const QByteArray marker = "<LANGUAGE_NAME>" + kFrench.toUtf8() + "</LANGUAGE_NAME>";
    const qsizetype group = file.indexOf(marker);
    const qsizetype items = file.indexOf("<TRANSLATION_ITEMS>", group) + qsizetype(qstrlen("<TRANSLATION_ITEMS>"));
    QByteArray junk;
    junk.reserve(kJunkLines * 16);
    for (int i = 0; i < kJunkLines; ++i) {
        if (shortLines) {
            junk += "\n<" + QByteArray(1, char('a' + i % 26)) + ">";
            continue;
        }
        const QByteArray key = "J" + QByteArray::number(i, 36);
        junk += "\n<" + key + ">x</" + key + ">";
    }
    file.insert(items, junk);
    return file;
}

// The shipped text with `count` items in the French group whose keys all share the low 20
// bits of an unseeded FNV-1a, so that the file has `lines` lines.
QByteArray collidingFile(const QString& shipped, const QString& prefix, int lines)
{
    QByteArray file = readAll(sourceResourcesFolder() + QLatin1Char('/') + shipped);
    const QByteArray marker = "<LANGUAGE_NAME>" + kFrench.toUtf8() + "</LANGUAGE_NAME>";
    const qsizetype group = file.indexOf(marker);
    const qsizetype items = file.indexOf("<TRANSLATION_ITEMS>", group) + qsizetype(qstrlen("<TRANSLATION_ITEMS>"));
    const int count = lines - int(languageFile::lineCount(file.trimmed()));
    QByteArray added;
    for (const QString& key : collide::keys(count, prefix)) {
        const QByteArray k = key.toUtf8();
        added += "\n<" + k + ">x</" + k + ">";
    }
    file.insert(items, added);
    return file;
}

// A folder holding everything one case needs: a resources folder, the per-user data with
// a settings store that has seen the agreement and the language, and the shared data.
struct Setup {
    QTemporaryDir dir;
    QString resources() const { return dir.filePath(QStringLiteral("Resources")); }
    QString userData() const { return dir.filePath(QStringLiteral("data")); }
    QString shared() const { return dir.filePath(QStringLiteral("shared")); }
    QString programFolder() const { return userData() + QStringLiteral("/Tintabel"); }

    // kind 1 and 2: the language files come from the program folder (download mode), the
    // program file being a two-million-line one; kind 3: both files there, of 99,995 lines
    // each with keys built to collide; kind 0: the shipped resource texts.
    explicit Setup(int kind)
    {
        const bool big = kind != 0;
        QDir().mkpath(resources());
        QDir().mkpath(programFolder());
        QDir().mkpath(shared());
        const QDir shipped(sourceResourcesFolder());
        for (const QString& name : shipped.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (big && name.startsWith(QLatin1String("Localization")))
                continue;
            QFile::link(shipped.filePath(name), QDir(resources()).filePath(name));
        }
        if (kind == 3) {
            QFile program(programFolder() + QStringLiteral("/Localization.xml"));
            if (program.open(QIODevice::WriteOnly))
                program.write(collidingFile(QStringLiteral("Localization.txt"), QStringLiteral("P"), kCollidingLines));
            QFile shared(programFolder() + QStringLiteral("/LocalizationGlobal.xml"));
            if (shared.open(QIODevice::WriteOnly))
                shared.write(collidingFile(QStringLiteral("LocalizationGlobal.txt"), QStringLiteral("S"), kCollidingLines));
        } else if (big) {
            QFile out(programFolder() + QStringLiteral("/Localization.xml"));
            if (out.open(QIODevice::WriteOnly))
                out.write(twoMillionLineFile(kind == 2));
            QFile::copy(shipped.filePath(QStringLiteral("LocalizationGlobal.txt")),
                        programFolder() + QStringLiteral("/LocalizationGlobal.xml"));
        }
        ScopedTestServices s;
        s->resources = resources();
        s->userData = userData();
        s->sharedData = shared();
        modQuorlan::setDBPaths();
        modQuorlan::createDatabase();
        modQuorlan::savePrefsData(QStringLiteral("UserAgreement2"), QStringLiteral("True"));
        modQuorlan::savePrefsData(QStringLiteral("ChoseLang"), QStringLiteral("True"));
        modQuorlan::savePrefsData(QStringLiteral("Language"), kFrench);
        modQuorlan::savePrefsData(QStringLiteral("LangVersion"), modLanguages::currentVersionValue());
    }
};

Setup& setup(int kind)
{
    static std::unique_ptr<Setup> cases[4];
    auto& c = cases[kind];
    if (!c)
        c = std::make_unique<Setup>(kind);
    return *c;
}

std::string label(int kind)
{
    switch (kind) {
    case 0: return "shipped";
    case 1: return "two million item lines, 36 MB (refused unread)";
    case 2: return "two million short lines, 8 MB (refused)";
    default: return "two files of 99,995 lines, keys colliding under FNV-1a";
    }
}

// In-process cases run on these services, pointed at one case's folders.
TestServices* g_services = nullptr;

void useCase(int kind)
{
    Setup& s = setup(kind);
    g_services->resources = s.resources();
    g_services->userData = s.userData();
    g_services->sharedData = s.shared();
    modQuorlan::setDBPaths();
}

// Loading the language as a start does: the list, then the chosen language's lines.
void BM_LoadLanguage(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const bool big = kind != 0;
    useCase(kind);
    const qint64 probedBefore = modLanguages::captionCounts().slotsProbed;
    for (auto _ : state) {
        // At a start no earlier list is freed.
        state.PauseTiming();
        modLanguages::aLangData = QStringList();
        modLanguages::indexLanguageLines();
        state.ResumeTiming();
        // Text items are read once per process, so this process stays in the shipped
        // resource mode, where the list rewrites the program file: the list is made only
        // for the shipped case, and the big file is loaded straight from its folder.
        if (!big)
            modLanguages::aLangList = modLanguages::ListLangs();
        modLanguages::LoadLang(kFrench);
    }
    state.counters["lines"] = double(modLanguages::aLangData.size());
    // Slots of the caption index visited while it was built, per line loaded.
    state.counters["slots_per_line"] = double(modLanguages::captionCounts().slotsProbed - probedBefore)
        / double(std::max<qsizetype>(1, modLanguages::aLangData.size() * qsizetype(state.iterations())));
    state.SetLabel(label(kind));
}

// Translating the open main window into the loaded language.
void BM_TranslateMainWindow(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const bool big = kind != 0;
    useCase(kind);
    if (!big)
        modLanguages::aLangList = modLanguages::ListLangs();
    modLanguages::LoadLang(kFrench);
    frmMain* w = frmMain::instance();
    w->timLoad->stop();
    const qint64 comparedBefore = modLanguages::captionCounts().linesCompared;
    qint64 lookups = 0;
    for (auto _ : state) {
        modLanguages::translateForm(w, QStringLiteral("FRMMAIN"));
        ++lookups;
    }
    state.counters["lines"] = double(modLanguages::aLangData.size());
    state.counters["lines_compared_per_translation"] =
        double(modLanguages::captionCounts().linesCompared - comparedBefore) / double(std::max<qint64>(1, lookups));
    state.SetLabel(label(kind));
}

// Help texts that pass every bound of a help file (under 2 MiB, at most 1000 sections)
// but that a view laying out their markup as it stands would take minutes or hours over.
struct HostileText {
    const char* name;
    QString text;
};

QString filled(const QString& unit)
{
    return unit.repeated((modLanguages::kMaxHelpPageBytes - 64 * 1024) / unit.size());
}

const std::vector<HostileText>& hostileTexts()
{
    static const std::vector<HostileText> texts = [] {
        std::vector<HostileText> t;
        t.push_back({"tables nested 30 deep", QStringLiteral("<h1>Hilfe</h1>") + QStringLiteral("<table><tr><td>").repeated(30) + QStringLiteral("Wort")});
        t.push_back({"lists nested 30 deep", QStringLiteral("<ul><li>").repeated(30) + QStringLiteral("Wort")});
        t.push_back({"quotes nested 30 deep", QStringLiteral("<blockquote>").repeated(30) + QStringLiteral("Wort")});
        t.push_back({"a word of 1 MB", QStringLiteral("<h1>Wort</h1>") + QString(1024 * 1024, QLatin1Char('w'))});
        t.push_back({"2 MiB of <p>", filled(QStringLiteral("<p>")) + QStringLiteral("Ende")});
        t.push_back({"2 MiB of <br>", QStringLiteral("a") + filled(QStringLiteral("<br>")) + QStringLiteral("Ende")});
        t.push_back({"2 MiB of <td>", filled(QStringLiteral("<td>")) + QStringLiteral("Ende")});
        t.push_back({"2 MiB of <li>x", filled(QStringLiteral("<li>x"))});
        t.push_back({"2 MiB of words in one paragraph", QStringLiteral("<p>") + filled(QStringLiteral("ab "))});
        QString sections;
        const QString text = QStringLiteral("<p>") + QStringLiteral("word ").repeated(380) + QStringLiteral("</p>");
        for (int i = 0; i < modLanguages::kMaxHelpSections; ++i)
            sections += QStringLiteral("<h1>Section %1</h1>").arg(i) + text;
        t.push_back({"1000 sections of 2 KiB", sections});
        return t;
    }();
    return texts;
}

// Opening the help window until its page is shown: with the shipped help (/0), and with a
// downloaded help file holding each hostile text (/1 on), built and shown as the window's
// opening does in download mode.
void BM_OpenHelp(benchmark::State& state)
{
    const int kind = int(state.range(0));
    useCase(0);
    modLanguages::strLang = kFrench;
    const HostileText* hostile = kind > 0 ? &hostileTexts()[size_t(kind - 1)] : nullptr;
    if (hostile) {
        QFile out(modLanguages::helpFile());
        if (out.open(QIODevice::WriteOnly))
            out.write(QStringLiteral("<?xml version=\"1.0\"?>\n<LANGUAGE_GROUP xml:lang=\"fr\">\n<LANGUAGE_NAME>%1</LANGUAGE_NAME>\n"
                                     "<TRANSLATION_ITEMS>\n<APP_HELP_HTML>Intro%2</APP_HELP_HTML>\n</TRANSLATION_ITEMS>\n</LANGUAGE_GROUP>\n")
                          .arg(kFrench, hostile->text)
                          .toUtf8());
    }
    for (auto _ : state) {
        state.PauseTiming();
        modLanguages::resetHelpPages();
        state.ResumeTiming();
        frmHelp* w = frmHelp::instance();
        if (hostile) {
            // In this process the shipped texts are in the resources folder; the help file's
            // page is the one a start in download mode shows.
            modLanguages::LoadHelp(kFrench);
            w->openHelpFile();
        }
        w->Show();
        if (!waitOnScreen(w)) {
            state.SkipWithError("the help window was never shown");
            return;
        }
        state.PauseTiming();
        if (hostile && !modLanguages::helpPage().contains(hostile->text.left(100))) {
            state.SkipWithError("the help file's own page was not shown");
            return;
        }
        state.counters["page_KB"] = double(modLanguages::helpPage().toUtf8().size()) / 1024.0;
        state.counters["blocks"] = double(w->HTMLViewer1->document()->blockCount());
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    QFile::remove(modLanguages::helpFile());
    state.SetLabel(hostile ? hostile->name : "shipped");
}

// The loopback origin that serves the hostile pages, each as a reply of its own.
netkit::Origin* g_origin = nullptr;
QTemporaryDir* g_pages = nullptr;

// The connection test on a reply holding each hostile text as an HTML page: from the click
// on "Go" in the open window until its reply is painted and flushed.
void BM_ConnectionTest(benchmark::State& state)
{
    const HostileText& hostile = hostileTexts()[size_t(state.range(0))];
    useCase(0);
    if (!g_origin) {
        g_pages = new QTemporaryDir;
        g_origin = new netkit::Origin;
        if (!g_origin->start(g_pages->path())) {
            state.SkipWithError("the loopback origin did not start");
            return;
        }
    }
    const QString name = QStringLiteral("page%1.html").arg(state.range(0));
    QFile page(QDir(g_pages->path()).filePath(name));
    if (page.open(QIODevice::WriteOnly))
        page.write((QStringLiteral("<html><body>") + hostile.text + QStringLiteral("</body></html>")).toUtf8());
    page.close();
    modQuorlan::savePrefsData(QStringLiteral("iProxy"), QStringLiteral("0"));
    frmProxy* w = frmProxy::instance();
    w->txtURL->setText(g_origin->url(QStringLiteral("/list/") + name));
    w->Show();
    if (!waitOnScreen(w)) {
        state.SkipWithError("the connection window was never shown");
        return;
    }
    for (auto _ : state) {
        QTest::mouseClick(w->cmdGO, Qt::LeftButton);
        QCoreApplication::processEvents(); // the view's repaint, flushed
        xRoundTrip();
    }
    state.counters["shown_KB"] = double(w->HTMLViewer1->toPlainText().size()) * 2 / 1024.0;
    state.counters["reply_KB"] = double(page.size()) / 1024.0;
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.SetLabel(hostile.name);
}

// A start of the program in a process of its own: from just before the process is
// started to the end of the main window's first paint. The splash is shown but not
// waited for.
void BM_StartToFirstPaint(benchmark::State& state)
{
    const int kind = int(state.range(0));
    Setup& s = setup(kind);
    QByteArray failure;
    const auto startOnce = [&]() -> double {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), s.userData());
        child.setProcessEnvironment(env);
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QStringLiteral("--start-child"), s.resources(), s.shared()});
        const qint64 started = monotonicNs();
        child.start();
        if (!child.waitForFinished(120000) || child.exitCode() != 0) {
            failure = "the program did not start (exit " + QByteArray::number(child.exitCode()) + "): "
                + child.readAllStandardError().right(300);
            return -1;
        }
        const qint64 painted = child.readAllStandardOutput().trimmed().toLongLong();
        return double(painted - started) / 1e9;
    };
    if (startOnce() < 0) { // the first start also installs the default books
        state.SkipWithError(failure.constData());
        return;
    }
    for (auto _ : state) {
        const double seconds = startOnce();
        if (seconds < 0) {
            state.SkipWithError(failure.constData());
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetLabel(label(kind) + ", " + QGuiApplication::platformName().toStdString());
}

// The real services, with the resources and shared data of the case's folder.
class StartServices final : public platform::Services {
public:
    StartServices(QString resources, QString shared)
        : m_real(platform::makeDesktopServices())
        , m_resources(std::move(resources))
        , m_shared(std::move(shared))
    {
    }
    void messageBox(const QString& text, const QString& title) override { m_real->messageBox(text, title); }
    bool okCancel(const QString& text, const QString& title) override { return m_real->okCancel(text, title); }
    QString openFile(const platform::FileDialogOptions& o) override { return m_real->openFile(o); }
    QStringList openFiles(const platform::FileDialogOptions& o) override { return m_real->openFiles(o); }
    QString saveFile(const platform::FileDialogOptions& o) override { return m_real->saveFile(o); }
    std::optional<Colour> pickColour(Colour initial, const QString& title) override { return m_real->pickColour(initial, title); }
    std::unique_ptr<QPrinter> printDialog(QWidget* parent) override { return m_real->printDialog(parent); }
    void openUrl(const QString& url) override { m_real->openUrl(url); }
    void launchFile(const QString& path) override { m_real->launchFile(path); }
    void playSound(const SoundPtr& sound) override { m_real->playSound(sound); }
    void prepareSound(const SoundPtr& sound) override { m_real->prepareSound(sound); }
    void quit(int exitCode) override { m_real->quit(exitCode); }
    int randomInt(int low, int high) override { return m_real->randomInt(low, high); }
    bool networkAvailable() override { return m_real->networkAvailable(); }
    QString resourcesFolder() override { return m_resources; }
    QString userDataFolder() override { return m_real->userDataFolder(); }
    QString sharedDataFolder() override { return m_shared; }
    QString translationServiceUrl() override { return m_real->translationServiceUrl(); }

private:
    std::unique_ptr<platform::Services> m_real;
    QString m_resources;
    QString m_shared;
};

// Reports the end of the main window's first paint.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched == frmMain::existing()) {
            m_seen = true;
            // After the whole window is painted and flushed, and the X server has drawn it.
            QTimer::singleShot(0, [] {
                xRoundTrip();
                std::printf("%lld\n", static_cast<long long>(monotonicNs()));
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

int startChild(int argc, char** argv)
{
    // As src/main.cpp starts the program.
    keepFreedPictureMemory();
    App app(argc, argv);
    frmMain::installHooks();
    platform::setServices(std::make_unique<StartServices>(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])));
    FirstPaint watcher;
    app.installEventFilter(&watcher);
    app.eventOpen();
    // The splash's three seconds are not waited for.
    QTimer::singleShot(0, [] {
        if (frmSplash* splash = frmSplash::existing())
            splash->timSplash_Action();
    });
    QTimer::singleShot(60000, [] { std::_Exit(2); });
    return app.exec();
}

} // namespace

BENCHMARK(BM_LoadLanguage)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TranslateMainWindow)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenHelp)->DenseRange(0, 10)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ConnectionTest)->DenseRange(0, 9)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartToFirstPaint)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char** argv)
{
    if (argc >= 4 && qstrcmp(argv[1], "--start-child") == 0)
        return startChild(argc, argv);
    QApplication app(argc, argv);
    ScopedTestServices services;
    g_services = &*services;
    modDoVantrel::doVantrel();
    modLanguages::setMessages();
    const int status = runBenchmarks(argc, argv);
    delete g_origin;
    delete g_pages;
    return status;
}
