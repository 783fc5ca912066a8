/*
 * Runs a probe program in a child process with its standard output piped back. The parent reads
 * everything the child prints until the pipe closes, then reaps it with wait4 to get its resource
 * usage. The first printed line becomes the outcome and the second gives the baseline for
 * addedBytes.
 */
#include "ChildProbe.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

ProbeRun RunProbe(const std::vector<std::string>& arguments)
{
    int out[2];
    if (::pipe(out) != 0)
        return {"pipe failed"};
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // argv[0] must be a path, since execv searches no PATH; a child whose exec fails exits 127.
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // The parent has closed its write end, so read returns 0 once the child's end closes.
    std::string printed;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    ProbeRun run;
    const std::size_t end = printed.find('\n');
    run.outcome = printed.substr(0, end);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || end == std::string::npos)
        run.outcome = "probe failed (" + std::to_string(status) + "): " + printed;
    run.peakBytes = static_cast<long long>(usage.ru_maxrss) * 1024;
    // ru_maxrss is taken as kilobytes: a peak of 50000 with 20000 printed gives addedBytes of
    // 30000 * 1024.
    if (end != std::string::npos)
        run.addedBytes = run.peakBytes - std::stoll(printed.substr(end + 1)) * 1024;
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return run;
}
