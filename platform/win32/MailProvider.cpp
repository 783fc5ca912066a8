#include "win32/MailProvider.h"

#include "win32/MailOutbox.h"
#include "win32/MailPrograms.h"
#include "win32/Mapi.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <memory>
#include <vector>

namespace {

// How long the mail program may take before its compose window counts as
// shown.
constexpr qint64 kHandOverSeconds = 4;

// The desktop entry id of the default program for mailto addresses
// ("sylpheed.desktop"); empty when there is none.
QString MailtoHandler()
{
    QProcess query;
    query.setStandardInputFile(QProcess::nullDevice());
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("x-scheme-handler/mailto")});
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return QString();
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return QString();
    const QList<QByteArray> lines = query.readAllStandardOutput().trimmed().split('\n');
    return QString::fromUtf8(lines.front().trimmed());
}

// Keeps the windows painting but deaf to input while the mail program
// starts, as under a modal dialog.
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

// An outbox folder of one hand-over: removed with its copy on every way out,
// unless the mail program has been handed the copy.
class OutboxEntry {
public:
    OutboxEntry() : path_(NewOutboxEntry()) {}
    ~OutboxEntry()
    {
        if (!kept_ && !path_.isEmpty())
            QDir(path_).removeRecursively();
    }
    OutboxEntry(const OutboxEntry&) = delete;
    OutboxEntry& operator=(const OutboxEntry&) = delete;
    const QString& Path() const { return path_; }
    void Keep() { kept_ = true; }

private:
    QString path_;
    bool kept_ = false;
};

} // namespace

bool MailProviderPresent()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty())
        return false;
    const QString handler = MailtoHandler();
    return !handler.isEmpty() && IdentifyMailProgram(handler).kind != TMailProgram::TKind::WebBrowser;
}

unsigned HandOverToMailProgram(const std::string& subjectUtf8, const std::string& attachmentPath)
{
    // Better the notice than a message without the picture.
    const TMailProgram mailProgram = IdentifyMailProgram(MailtoHandler());
    if (mailProgram.kind == TMailProgram::TKind::WebBrowser)
        return MAPI_E_FAILURE;

    const QString source = QFile::decodeName(QByteArray::fromStdString(attachmentPath));
    OutboxEntry entry;
    if (entry.Path().isEmpty())
        return MAPI_E_ATTACHMENT_OPEN_FAILURE;
    const QString copy = entry.Path() + QLatin1Char('/') + QFileInfo(source).fileName();
    if (!QFile::copy(source, copy))
        return MAPI_E_ATTACHMENT_OPEN_FAILURE;

    const TComposeCommand command = ComposeCommand(mailProgram, QString::fromStdString(subjectUtf8), copy);
    auto process = std::make_unique<QProcess>();
    // The mail program may outlive this program: it gets no pipe to write
    // into that would close under it.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(command.program, command.arguments);
    if (!process->waitForStarted(5000))
        return MAPI_E_FAILURE;
    {
        const InputBlock block;
        QElapsedTimer clock;
        clock.start();
        while (process->state() != QProcess::NotRunning && clock.elapsed() < kHandOverSeconds * 1000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            process->waitForFinished(20);
        }
    }
    if (process->state() != QProcess::NotRunning) {
        // Still running: the compose window is up. It goes on by itself and
        // is deleted once it has finished.
        QProcess* running = process.release();
        QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
        entry.Keep();
        return SUCCESS_SUCCESS;
    }
    if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0)
        return MAPI_E_FAILURE;
    entry.Keep();
    return SUCCESS_SUCCESS;
}
