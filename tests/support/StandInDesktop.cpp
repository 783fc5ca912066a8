/*
 * Sets up a private desktop for a test. It makes a temporary home with XDG folders and points the
 * environment there, through a ScopedEnvironment that restores the old values when the object
 * goes. Handlers and argument recorders are shell scripts that leave files behind. The Wait
 * methods poll for those files every 50 ms, for up to 20 seconds.
 */
#include "StandInDesktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cstdlib>
#include <gtest/gtest.h>

ScopedEnvironment::~ScopedEnvironment()
{
    // Restores in reverse order, so a variable that was Set twice ends up with the value it had
    // before the first Set, not the value between the two calls.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second.isNull())
            unsetenv(it->first.c_str());
        else
            setenv(it->first.c_str(), it->second.toUtf8().constData(), 1);
    }
}

void ScopedEnvironment::Set(const std::string& name, const QString& value)
{
    const char* old = std::getenv(name.c_str());
    // The old value is saved before anything changes. A null QString marks a variable that was
    // unset, so the destructor unsets it again.
    saved_.emplace_back(name, old ? QString::fromUtf8(old) : QString());
    if (value.isEmpty())
        unsetenv(name.c_str());
    else
        setenv(name.c_str(), value.toUtf8().constData(), 1);
}

StandInDesktop::StandInDesktop()
{
    EXPECT_TRUE(home_.isValid());
    QDir root(home_.path());
    for (const char* folder : {"config", "data/applications", "cache", "bin"})
        root.mkpath(QString::fromLatin1(folder));
    environment_.Set("XDG_CONFIG_HOME", Path("config"));
    environment_.Set("XDG_DATA_HOME", Path("data"));
    // The data folder is also the only system data folder, so entries are looked up only inside
    // the home.
    environment_.Set("XDG_DATA_DIRS", Path("data"));
    environment_.Set("XDG_CACHE_HOME", Path("cache"));
    // An empty value unsets these variables, so no desktop, mailer or browser is named from
    // outside.
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DE", "MAILER", "BROWSER"})
        environment_.Set(name, QString());
    environment_.Set("DISPLAY", QStringLiteral(":99"));
}

void StandInDesktop::Write(const QString& path, const QString& text)
{
    QFile f(path);
    // If the open fails, ASSERT_TRUE fails the test and returns from Write without writing.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

QString StandInDesktop::Script(const QString& name, const QString& body)
{
    QString path = Path(QStringLiteral("bin/") + name);
    Write(path, QStringLiteral("#!/bin/sh\n") + body + QLatin1Char('\n'));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

void StandInDesktop::RegisterHandler(const QString& scheme)
{
    const QString recorder =
        Script(scheme + QStringLiteral("-handler.sh"), "printf '%s' \"$1\" > '" + Recorded(scheme) + "'");
    // The desktop finds a handler by its entry alone, even without a default
    // named for the scheme.
    SetDefaultHandler(scheme, scheme + QStringLiteral("-handler.desktop"),
                      "Type=Application\nName=Recorder\nExec=" + recorder +
                          " %u\nMimeType=x-scheme-handler/" + scheme + ";\n");
}

void StandInDesktop::SetDefaultHandler(const QString& scheme, const QString& id, const QString& entryLines)
{
    Write(Path("data/applications/") + id, "[Desktop Entry]\n" + entryLines);
    // Rewrites mimeapps.list whole, so it names only the scheme of the latest call.
    Write(Path("config/mimeapps.list"),
          "[Default Applications]\nx-scheme-handler/" + scheme + "=" + id + "\n");
}

QString StandInDesktop::ArgumentRecorder(const QString& relative)
{
    QString path = Path(relative);
    // Write makes no folders, so the recorder's parent folders are made here.
    QDir().mkpath(QFileInfo(path).path());
    // Each argument ends in a NUL byte; the record appears whole or not at all.
    Write(path,
          QStringLiteral(
              "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$0.args.part\" && mv \"$0.args.part\" \"$0.args\"\n"));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

std::optional<QStringList> StandInDesktop::RecordedArguments(const QString& recorder)
{
    QFile f(recorder + QStringLiteral(".args"));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringList arguments;
    const QByteArray bytes = f.readAll();
    for (const QByteArray& argument : bytes.split('\0'))
        arguments << QString::fromUtf8(argument);
    // Splitting "a\0b\0" gives a, b and an empty piece. Dropping that piece leaves a, b. An empty
    // file leaves no arguments.
    arguments.removeLast(); // after the last NUL
    return arguments;
}

std::optional<QStringList> StandInDesktop::WaitForArguments(const QString& recorder)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
        if (std::optional<QStringList> arguments = RecordedArguments(recorder))
            return arguments;
        QThread::msleep(50);
    }
    return std::nullopt;
}

QString StandInDesktop::WaitForAddress(const QString& scheme) const
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
        QFile f(Recorded(scheme));
        if (f.exists() && f.open(QIODevice::ReadOnly)) {
            const QByteArray text = f.readAll();
            // An empty file is treated as not yet written, because the shell creates the file
            // before printf fills it.
            if (!text.isEmpty())
                return QString::fromUtf8(text);
        }
        QThread::msleep(50);
    }
    return QString();
}
