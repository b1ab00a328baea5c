#pragma once
// Small helpers for tests that read and write real files.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <stdexcept>
#include <string>
#include <string_view>

#ifndef _WIN32
#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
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
// Whom a test runs as when it must not be root: file modes hold for that user.
constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

// Leaves root, when the process has it, for Nobody and NoGroup with no other groups. For a
// child process: there is no way back. False when the system refuses.
inline bool GiveUpRoot()
{
    if (geteuid() != 0)
        return true;
    if (setgroups(0, nullptr) != 0 || setgid(NoGroup) != 0 || setuid(Nobody) != 0)
        return false;
#ifdef __linux__
    // Giving up root makes a process undumpable, which would keep the leak checker of a
    // sanitized build from inspecting it at exit.
    prctl(PR_SET_DUMPABLE, 1);
#endif
    return true;
}

// Runs the hidden test `test` (a DISABLED_ one, "Suite.DISABLED_Name") of this test program in
// a child process with `variables` added to its environment, and expects it to run and pass.
// The child gives up root itself (GiveUpRoot) once its fixture is made; when the test runs as
// root, the `owned` files and folders are given to Nobody first.
inline void ExpectHiddenTestPasses(const QString &test, std::initializer_list<std::pair<const char *, QString>> variables,
                                   std::initializer_list<QString> owned)
{
    if (geteuid() == 0) {
        for (const QString &path : owned)
            ASSERT_EQ(chown(QFile::encodeName(path).constData(), Nobody, NoGroup), 0) << path.toStdString();
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : variables)
        env.insert(QLatin1String(name), value);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + test});
    ASSERT_TRUE(child.waitForFinished(300000));
    const std::string output = child.readAll().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

// How a child process is held back.
enum class TChildUser { Same, Unprivileged };

// Runs `body` in a forked child and returns its exit code (or 128 + signal). With
// TChildUser::Unprivileged a child of root gives up root first (GiveUpRoot), so that file
// permissions apply to it. `fileSizeLimit`, when not 0, caps the size of any
// file the child writes, as a full disk would (the file layer ignores SIGXFSZ, so that the write
// fails instead of killing the child).
inline int RunInChild(const std::function<int()> &body, TChildUser user, rlim_t fileSizeLimit = 0)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (user == TChildUser::Unprivileged && !GiveUpRoot())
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
