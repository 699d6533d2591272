/*
 * Implements the test double: each platform call is logged in a public list and answered from the
 * front of a queue the test filled, or a fixed default once that queue runs dry.
 * ScopedTestServices swaps a fresh instance in through platform::setServices and hands the
 * previous one back on destruction.
 */
#include "TestServices.h"

#include <QDir>
#include <QPrinter>

// The three folders sit under the temporary directory, which is removed along with the object.
TestServices::TestServices()
{
    const QString root = m_root.path();
    QDir(root).mkpath("user");
    QDir(root).mkpath("shared");
    QDir(root).mkpath("Resources");
    userData = root + "/user";
    sharedData = root + "/shared";
    resources = root + "/Resources";
}

void TestServices::messageBox(const QString& text, const QString&)
{
    messages << text;
    if (onMessage)
        onMessage(text);
}

bool TestServices::okCancel(const QString& text, const QString&)
{
    messages << text;
    if (onMessage)
        onMessage(text);
    // With no queued answer every confirmation gets okCancelDefault, true unless the test changes
    // it.
    if (okCancelAnswers.empty())
        return okCancelDefault;
    const bool answer = okCancelAnswers.front();
    okCancelAnswers.pop_front();
    return answer;
}

// Returns and removes the oldest queued answer; an empty queue yields fallback, by default a
// default-constructed T such as an empty string.
template <typename T>
static T takeFront(std::deque<T>& queue, T fallback = {})
{
    if (queue.empty())
        return fallback;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

QString TestServices::openFile(const platform::FileDialogOptions& options)
{
    dialogs << options;
    return takeFront(openFileAnswers);
}

QStringList TestServices::openFiles(const platform::FileDialogOptions& options)
{
    dialogs << options;
    return takeFront(openFilesAnswers);
}

QString TestServices::saveFile(const platform::FileDialogOptions& options)
{
    dialogs << options;
    return takeFront(saveFileAnswers);
}

std::optional<Colour> TestServices::pickColour(Colour, const QString&)
{
    return takeFront(colourAnswers, std::optional<Colour>());
}

std::unique_ptr<QPrinter> TestServices::printDialog(QWidget*)
{
    return printAnswer ? printAnswer() : nullptr;
}

void TestServices::openUrl(const QString& url)
{
    openedUrls << url;
}

void TestServices::launchFile(const QString& path)
{
    launchedFiles << path;
}

void TestServices::playSound(const SoundPtr& sound)
{
    playedSounds.push_back(sound);
}

void TestServices::quit(int exitCode)
{
    quitCodes << exitCode;
}

int TestServices::randomInt(int low, int high)
{
    // Without a generator the result is always low.
    return random ? random(low, high) : low;
}

ScopedTestServices::ScopedTestServices()
{
    auto fresh = std::make_unique<TestServices>();
    // The raw pointer is taken before the move, since fresh is empty afterwards.
    m_services = fresh.get();
    m_previous = platform::setServices(std::move(fresh));
}

ScopedTestServices::~ScopedTestServices()
{
    platform::setServices(std::move(m_previous));
}

QString sourceResourcesFolder()
{
    return QStringLiteral(TINTABEL_SOURCE_DIR "/Resources");
}
