#pragma once

#include "platform/Picture.h"
#include "platform/Sound.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;

namespace platform {

struct FileDialogOptions {
    QString title;
    QString prompt;
    QString initialFolder;
    QString suggestedName;
    QString filter;        // e.g. "PNG Image (*.png)"
    QString actionLabel;
    QString cancelLabel;
    bool showHidden = false;
};

// Everything that would block, leave the process or reach outside it. The program talks
// to these services only; tests install a double through setServices().
class Services {
public:
    virtual ~Services();

    virtual void messageBox(const QString& text, const QString& title = {}) = 0;
    // True for OK, false for Cancel.
    virtual bool okCancel(const QString& text, const QString& title = {}) = 0;
    // Empty when cancelled.
    virtual QString openFile(const FileDialogOptions& options) = 0;
    virtual QStringList openFiles(const FileDialogOptions& options) = 0;
    virtual QString saveFile(const FileDialogOptions& options) = 0;
    // No value when cancelled.
    virtual std::optional<Colour> pickColour(Colour initial, const QString& title) = 0;
    // A printer the user has set up, or null when cancelled.
    virtual std::unique_ptr<QPrinter> printDialog(QWidget* parent) = 0;
    virtual void openUrl(const QString& url) = 0;
    virtual void launchFile(const QString& path) = 0;
    virtual void playSound(const SoundPtr& sound) = 0;
    // Readies a clip so that its first play starts at once; nothing to do by default.
    virtual void prepareSound(const SoundPtr&) {}
    // Ends the event loop with this exit code.
    virtual void quit(int exitCode) = 0;
    // A pseudo-random integer from low to high, both included.
    virtual int randomInt(int low, int high) = 0;
    virtual bool networkAvailable() = 0;

    // "Resources" in the parent of the executable's folder.
    virtual QString resourcesFolder() = 0;
    // The per-user application-data folder (its child "Tintabel" is the program folder).
    virtual QString userDataFolder() = 0;
    // The all-users application-data folder.
    virtual QString sharedDataFolder() = 0;
    // Base address of the translation service, ending in "/".
    virtual QString translationServiceUrl() = 0;
};

Services& services();
// Installs new services and returns the old ones.
std::unique_ptr<Services> setServices(std::unique_ptr<Services> next);

// The services of the real desktop.
std::unique_ptr<Services> makeDesktopServices();

} // namespace platform
