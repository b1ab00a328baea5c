#pragma once
// Small helpers for tests that read and write real files.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <stdexcept>
#include <string>
#include <string_view>

#ifndef _WIN32
#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>
#endif

inline std::string ReadBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.readAll();
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

inline void WriteBytes(const QString &path, std::string_view bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write test file " + path.toStdString());
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

inline std::string TestData(const char *name)
{
    return ReadBytes(QStringLiteral(SOWTALLY_TEST_DATA "/") + QString::fromUtf8(name));
}

#ifndef _WIN32
// How a child process is held back.
enum class TChildUser { Same, Unprivileged };

// Runs `body` in a forked child and returns its exit code (or 128 + signal). With
// TChildUser::Unprivileged a child of root gives up root first (to user and group 65534, with
// no other groups), so that file permissions apply to it. `fileSizeLimit`, when not 0, caps the size of any
// file the child writes, as a full disk would (the file layer ignores SIGXFSZ, so that the write
// fails instead of killing the child).
inline int RunInChild(const std::function<int()> &body, TChildUser user, rlim_t fileSizeLimit = 0)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (user == TChildUser::Unprivileged && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(100);
        if (fileSizeLimit != 0) {
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(101);
        }
        int code = 102;
        try {
            code = body();
        } catch (...) {
            code = 103;
        }
        _exit(code);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
#endif
