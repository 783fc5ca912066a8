/*
 * Decides whether a mail program can be handed a file, and hands one over. MailProviderPresent
 * requires both an xdg-email executable and a non-empty default mailto handler reported by
 * xdg-mime. HandOverToMailProgram copies the attachment into a new outbox entry and starts
 * xdg-email on the copy. It then waits up to kHandOverSeconds with the windows blocked, and maps
 * the outcome to MAPI codes. The entry is removed only on failure.
 */
#include "MailProvider.h"

#include "MailOutbox.h"
#include "Mapi.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <vector>

namespace {

// How long xdg-email may take before its compose window counts as shown.
constexpr int kHandOverSeconds = 4;

// Keeps the windows painting but deaf to input while the mail program
// starts, as under a modal dialog.
class InputBlock {
public:
    // Only windows enabled at this moment are recorded, so windows that were already disabled stay
    // disabled when the block ends.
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
        // QPointer turns null if a window is destroyed during the wait, so such windows are
        // skipped rather than touched.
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

} // namespace

bool MailProviderPresent()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty())
        return false;
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("x-scheme-handler/mailto")});
    // A query that hangs is killed and briefly reaped, and counts as no mail program.
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return false;
    }
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
}

unsigned HandOverToMailProgram(const std::string& subjectUtf8, const std::string& attachmentPath)
{
    const QString source = QFile::decodeName(QByteArray::fromStdString(attachmentPath));
    const QString entry = NewOutboxEntry();
    if (entry.isEmpty())
        return MAPI_E_ATTACHMENT_OPEN_FAILURE;
    // The copy keeps the attachment's file name, placed inside the entry's folder.
    const QString copy = entry + QLatin1Char('/') + QFileInfo(source).fileName();
    if (!QFile::copy(source, copy)) {
        QDir(entry).removeRecursively();
        return MAPI_E_ATTACHMENT_OPEN_FAILURE;
    }

    // Allocated on the heap because the process may outlive this call.
    auto* process = new QProcess();
    process->start(QStringLiteral("xdg-email"),
                   {QStringLiteral("--utf8"), QStringLiteral("--subject"),
                    QString::fromStdString(subjectUtf8), QStringLiteral("--attach"), copy});
    if (!process->waitForStarted(5000)) {
        delete process;
        QDir(entry).removeRecursively();
        return MAPI_E_FAILURE;
    }
    {
        const InputBlock block;
        QElapsedTimer clock;
        clock.start();
        // Events are processed in 20 ms slices so windows keep painting. The loop ends when
        // xdg-email exits or 4 seconds (kHandOverSeconds × 1000 ms) pass.
        while (process->state() != QProcess::NotRunning && clock.elapsed() < kHandOverSeconds * 1000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            process->waitForFinished(20);
        }
    }
    // The outbox entry is kept here and on a clean exit.
    if (process->state() != QProcess::NotRunning) {
        // Still running: the compose window is up. It goes on by itself.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return SUCCESS_SUCCESS;
    }
    const bool ok = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    if (!ok) {
        QDir(entry).removeRecursively();
        return MAPI_E_FAILURE;
    }
    return SUCCESS_SUCCESS;
}
