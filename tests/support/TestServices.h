#pragma once

#include "platform/Services.h"

#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>

// A double for every platform seam: records what the program asked for and answers from
// queues the test fills. Nothing blocks and nothing leaves the process.
class TestServices final : public platform::Services {
public:
    // Folders live in one temporary directory unless a test points them elsewhere.
    TestServices();

    void messageBox(const QString& text, const QString& title) override;
    bool okCancel(const QString& text, const QString& title) override;
    QString openFile(const platform::FileDialogOptions& options) override;
    QStringList openFiles(const platform::FileDialogOptions& options) override;
    QString saveFile(const platform::FileDialogOptions& options) override;
    std::optional<Colour> pickColour(Colour initial, const QString& title) override;
    std::unique_ptr<QPrinter> printDialog(QWidget* parent) override;
    void openUrl(const QString& url) override;
    void launchFile(const QString& path) override;
    void playSound(const SoundPtr& sound) override;
    void quit(int exitCode) override;
    int randomInt(int low, int high) override;
    bool networkAvailable() override { return network; }
    QString resourcesFolder() override { return resources; }
    QString userDataFolder() override { return userData; }
    QString sharedDataFolder() override { return sharedData; }
    QString translationServiceUrl() override { return translationUrl; }

    // What the program did.
    QStringList messages;              // texts of message boxes (both kinds)
    QStringList openedUrls;
    QStringList launchedFiles;
    std::vector<SoundPtr> playedSounds;
    QList<int> quitCodes;
    QList<platform::FileDialogOptions> dialogs;

    // What the test answers.
    std::deque<bool> okCancelAnswers;  // default when empty: okCancelDefault
    bool okCancelDefault = true;
    std::deque<QString> openFileAnswers;
    std::deque<QStringList> openFilesAnswers;
    std::deque<QString> saveFileAnswers;
    std::deque<std::optional<Colour>> colourAnswers;
    // Called when a print dialog is asked for; null means "cancelled".
    std::function<std::unique_ptr<QPrinter>()> printAnswer;
    // Called on every message box, e.g. to check state while it "shows".
    std::function<void(const QString&)> onMessage;
    std::function<int(int, int)> random; // default: low
    bool network = false;

    QString resources;
    QString userData;
    QString sharedData;
    QString translationUrl = QStringLiteral("http://lexidrop.example/");

private:
    QTemporaryDir m_root;
};

// Installs a fresh TestServices for the lifetime of the guard and restores the old ones.
class ScopedTestServices {
public:
    ScopedTestServices();
    ~ScopedTestServices();
    TestServices& operator*() { return *m_services; }
    TestServices* operator->() { return m_services; }

private:
    TestServices* m_services;
    std::unique_ptr<platform::Services> m_previous;
};

// The committed resources folder of the source tree.
QString sourceResourcesFolder();
