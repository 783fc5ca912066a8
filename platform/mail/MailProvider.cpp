#include "mail/MailProvider.h"

#include "mail/MailOutbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// How long the mail program may take before its compose window counts as
// shown, and how long xdg-mime may take to name it.
constexpr qint64 kHandOverMilliseconds = 4000;
constexpr qint64 kQueryMilliseconds = 5000;

// Keeps the windows painting but deaf to input while another program runs,
// as under a modal dialog.
class InputBlock {
public:
    InputBlock()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isEnabled()) {
                w->setEnabled(false);
                disabled_.emplace_back(w);
            }
        }
    }
    ~InputBlock()
    {
        for (const QPointer<QWidget>& w : disabled_) {
            if (w)
                w->setEnabled(true);
        }
    }
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

private:
    std::vector<QPointer<QWidget>> disabled_;
};

// Waits for a started process to end, for at most this long, with the
// windows painting and deaf to input; true when it has ended.
bool Awaited(QProcess& process, qint64 milliseconds)
{
    const InputBlock block;
    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning && clock.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        process.waitForFinished(20);
    }
    return process.state() == QProcess::NotRunning;
}

} // namespace

TMailProgram DefaultMailProgram()
{
    QProcess query;
    query.setStandardInputFile(QProcess::nullDevice());
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("x-scheme-handler/mailto")});
    if (!query.waitForStarted(kQueryMilliseconds))
        return {};
    if (!Awaited(query, kQueryMilliseconds)) {
        query.kill();
        query.waitForFinished(1000);
        return {};
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return {};
    const QList<QByteArray> lines = query.readAllStandardOutput().trimmed().split('\n');
    const QString id = QString::fromUtf8(lines.front().trimmed());
    return id.isEmpty() ? TMailProgram{} : IdentifyMailProgram(id);
}

bool MailProviderPresent(const TMailProgram& mailProgram)
{
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty() &&
           !mailProgram.entryId.isEmpty() && !mailProgram.webBrowser;
}

THandOver HandOverToMailProgram(const TMailProgram& mailProgram, const std::string& subjectUtf8,
                                const std::string& attachmentPath)
{
    // Better the notice than a message without the picture.
    if (mailProgram.webBrowser)
        return THandOver::Failed;

    const QString source = QFile::decodeName(QByteArray::fromStdString(attachmentPath));
    const QString entry = NewOutboxEntry();
    if (entry.isEmpty())
        return THandOver::AttachmentUnreadable;
    const QString copy = entry + QLatin1Char('/') + QFileInfo(source).fileName();
    if (!QFile::copy(source, copy))
        return THandOver::AttachmentUnreadable;

    const TComposeCommand command = ComposeCommand(mailProgram, QString::fromStdString(subjectUtf8), copy);
    auto process = std::make_unique<QProcess>();
    // The mail program may outlive this program: it gets no pipe to write
    // into that would close under it, and a session of its own, so that
    // closing the terminal the board was started from leaves it alone.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->setChildProcessModifier([] { ::setsid(); });
    process->start(command.program, command.arguments);
    if (!process->waitForStarted(kHandOverMilliseconds))
        return THandOver::Failed;
    if (!Awaited(*process, kHandOverMilliseconds)) {
        // Still running: the compose window is up. It goes on by itself and
        // is deleted once it has finished.
        QProcess* running = process.release();
        QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
        return THandOver::Done;
    }
    if (!ExitStatusTellsHandOver(mailProgram))
        return THandOver::Done;
    if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0)
        return THandOver::Failed;
    return THandOver::Done;
}
