// Start-up: from process start to the main window painted with the sample catalogue listed
// (startup_app, the program's own start-up), against a bare Qt window of the same size started
// the same way (startup_floor). Both run on the offscreen platform and, when Xvfb is installed,
// on a virtual X screen. The two programs take turns, so both see the same machine load.
// Prints the median time and the median peak resident memory of each, and their ratios.

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 15;
constexpr int kWarmUps = 2;

struct TRun {
    double Ms = 0;        // spawn to the end of the first paint
    long PeakKb = 0;      // the child's peak resident set
    int Width = 0, Height = 0;
};

std::vector<std::string> Environment(const std::string &platform, const std::string &display)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e)
        if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0 && std::strncmp(*e, "DISPLAY=", 8) != 0)
            env.emplace_back(*e);
    env.push_back("QT_QPA_PLATFORM=" + platform);
    if (!display.empty())
        env.push_back("DISPLAY=" + display);
    return env;
}

std::vector<char *> Pointers(std::vector<std::string> &texts)
{
    std::vector<char *> p;
    for (std::string &t : texts)
        p.push_back(t.data());
    p.push_back(nullptr);
    return p;
}

// Runs one child to its end; nullopt when it failed or printed no "painted" line.
std::optional<TRun> RunOnce(std::vector<std::string> args, std::vector<std::string> env)
{
    int out[2];
    if (pipe(out) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char *> argv = Pointers(args), envp = Pointers(env);

    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return std::nullopt;
    }
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;

    std::istringstream line(text.substr(std::min(text.find("painted "), text.size())));
    std::string word;
    long long paintedNs = 0;
    TRun run;
    if (!(line >> word >> paintedNs >> run.Width >> run.Height) || word != "painted")
        return std::nullopt;
    run.Ms = (paintedNs - std::chrono::nanoseconds(start.time_since_epoch()).count()) / 1e6;
    run.PeakKb = usage.ru_maxrss;
    return run;
}

template <typename T>
double Median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

bool Measure(const std::string &label, const fs::path &app, const fs::path &floor,
             const fs::path &folder, const std::vector<std::string> &env)
{
    std::optional<TRun> first = RunOnce({app.string(), folder.string()}, env);
    if (!first) {
        std::printf("startup, %s: the program did not paint its list\n", label.c_str());
        return false;
    }
    const std::vector<std::string> floorArgs = {floor.string(), std::to_string(first->Width),
                                                std::to_string(first->Height)};
    std::vector<double> appMs, floorMs;
    std::vector<long> appKb, floorKb;
    for (int i = 0; i < kWarmUps + kRuns; ++i) {
        std::optional<TRun> a = RunOnce({app.string(), folder.string()}, env);
        std::optional<TRun> f = RunOnce(floorArgs, env);
        if (!a || !f) {
            std::printf("startup, %s: a run failed\n", label.c_str());
            return false;
        }
        if (i < kWarmUps)
            continue;
        appMs.push_back(a->Ms);
        floorMs.push_back(f->Ms);
        appKb.push_back(a->PeakKb);
        floorKb.push_back(f->PeakKb);
    }
    const double am = Median(appMs), fm = Median(floorMs);
    const double ak = Median(appKb) / 1024.0, fk = Median(floorKb) / 1024.0;
    std::printf("startup, %s, program (%dx%d window, sample catalogue): %.1f ms, peak %.1f MiB\n",
                label.c_str(), first->Width, first->Height, am, ak);
    std::printf("startup, %s, bare window of that size: %.1f ms, peak %.1f MiB\n", label.c_str(), fm,
                fk);
    std::printf("startup, %s, program / bare window: time x%.2f (goal 1.5), memory x%.2f (goal 1.3)\n",
                label.c_str(), am / fm, ak / fk);
    std::printf("startup, %s, spread of the program's times: %.1f to %.1f ms (median of %d runs)\n",
                label.c_str(), *std::min_element(appMs.begin(), appMs.end()),
                *std::max_element(appMs.begin(), appMs.end()), kRuns);
    return true;
}

// Starts Xvfb on a free display; returns its pid and display name, or pid 0.
std::pair<pid_t, std::string> StartXvfb()
{
    int ready[2];
    if (pipe(ready) != 0)
        return {0, {}};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0",
                                     "1280x1024x24"};
    std::vector<char *> argv = Pointers(args);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    std::string number;
    char c;
    while (spawned == 0 && read(ready[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(ready[0]);
    if (spawned != 0 || number.empty()) {
        if (spawned == 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        return {0, {}};
    }
    return {pid, ":" + number};
}

} // namespace

int main()
{
    const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path app = here / "startup_app", floor = here / "startup_floor";
    const fs::path folder = fs::temp_directory_path() / ("sowtally_bench_startup_" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::copy(SOWTALLY_SAMPLE_DIR, folder, fs::copy_options::recursive);

    bool ok = Measure("offscreen", app, floor, folder, Environment("offscreen", ""));
    auto [xvfb, display] = StartXvfb();
    if (xvfb) {
        ok = Measure("Xvfb", app, floor, folder, Environment("xcb", display)) && ok;
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    } else {
        std::printf("startup, Xvfb: not measured (Xvfb is not installed)\n");
    }
    fs::remove_all(folder);
    return ok ? 0 : 1;
}
