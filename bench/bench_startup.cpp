// Start-up: from process start to the main window painted with the sample catalogue listed
// (startup_app, the program's own start-up), against a bare Qt window of the same size started
// the same way (startup_floor), the floor. An empty window paints no text and so never starts
// the font system, which any window with text pays for; the same window with one line of text
// is measured as well. All run on the offscreen platform and, when Xvfb is installed, on a
// virtual X screen, taking turns so that all see the same machine load. Prints the median time
// and the median peak resident memory of each, and their ratios.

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

struct TSeries {
    std::vector<double> Ms;
    std::vector<long> Kb;
    double MedianMs() const { return Median(Ms); }
    double MedianMiB() const { return Median(Kb) / 1024.0; }
};

bool Measure(const std::string &label, const fs::path &app, const fs::path &floor,
             const fs::path &folder, const std::vector<std::string> &env)
{
    const std::vector<std::string> appArgs = {app.string(), folder.string()};
    std::optional<TRun> first = RunOnce(appArgs, env);
    if (!first) {
        std::printf("startup, %s: the program did not paint its list\n", label.c_str());
        return false;
    }
    const std::string w = std::to_string(first->Width), h = std::to_string(first->Height);
    const std::vector<std::vector<std::string>> programs = {
        appArgs, {floor.string(), w, h}, {floor.string(), w, h, "text"}};
    std::vector<TSeries> series(programs.size());
    for (int i = 0; i < kWarmUps + kRuns; ++i)
        for (std::size_t p = 0; p < programs.size(); ++p) {
            std::optional<TRun> run = RunOnce(programs[p], env);
            if (!run) {
                std::printf("startup, %s: a run of %s failed\n", label.c_str(), programs[p][0].c_str());
                return false;
            }
            if (i >= kWarmUps) {
                series[p].Ms.push_back(run->Ms);
                series[p].Kb.push_back(run->PeakKb);
            }
        }
    const TSeries &a = series[0], &bare = series[1], &text = series[2];
    const char *l = label.c_str();
    std::printf("startup, %s, program (%dx%d window, sample catalogue listed): %.1f ms, peak %.1f MiB\n",
                l, first->Width, first->Height, a.MedianMs(), a.MedianMiB());
    std::printf("startup, %s, floor: empty window of that size: %.1f ms, peak %.1f MiB\n", l,
                bare.MedianMs(), bare.MedianMiB());
    std::printf("startup, %s, program / floor: time x%.2f (goal 1.5), memory x%.2f (goal 1.3)\n", l,
                a.MedianMs() / bare.MedianMs(), a.MedianMiB() / bare.MedianMiB());
    std::printf("startup, %s, same window with one line of text: %.1f ms, peak %.1f MiB\n", l,
                text.MedianMs(), text.MedianMiB());
    std::printf("startup, %s, program / window with text: time x%.2f, memory x%.2f\n", l,
                a.MedianMs() / text.MedianMs(), a.MedianMiB() / text.MedianMiB());
    std::printf("startup, %s, program's fastest and slowest run: %.1f and %.1f ms (medians of %d runs)\n", l,
                *std::min_element(a.Ms.begin(), a.Ms.end()), *std::max_element(a.Ms.begin(), a.Ms.end()),
                kRuns);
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
