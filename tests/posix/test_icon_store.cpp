// The icon store when memory runs out: a child process under an address-space limit.

#include "render/icon_fixtures.h"
#include "render/icon_store.h"
#include "support/sanitizers.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

#ifndef SOWTALLY_SHADOW_MEMORY

class IconStoreTest : public testing::Test {
public:
    QTemporaryDir Dir;
    TIconStore Store{Dir.path()};

    QString Corps(const QString &file) const { return Dir.path() + "/icons/corps/" + file; }
};


std::size_t AddressSpaceInUse()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(0).toULongLong() * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

QImage Noise(int side, QImage::Format format)
{
    QImage image(side, side, format);
    for (int y = 0; y < side; ++y)
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(image.scanLine(y)),
                                              image.bytesPerLine() / 4);
    return image;
}

// Runs `body` in a child process whose memory is all taken but for a small reserve of
// `reserve` bytes: the address space may not grow, and the heap's free space is used up. Gives
// the child's exit code, or -signal when it was killed.
int RunShortOfMemory(std::size_t reserve, const std::function<int()> &body)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr std::size_t kBlock = 4096;
        std::vector<void *> held;
        held.reserve(std::size_t(1) << 21);
        const rlim_t limit = AddressSpaceInUse();
        const rlimit rl{limit, limit};
        if (::setrlimit(RLIMIT_AS, &rl) != 0)
            ::_exit(99);
        while (held.size() < held.capacity()) {
            void *block = std::malloc(kBlock);
            if (block == nullptr)
                break;
            held.push_back(block);
        }
        for (std::size_t given = 0; given < reserve && !held.empty(); given += kBlock) {
            std::free(held.back());
            held.pop_back();
        }
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Memory that runs out while an icon is decoded or scaled is that icon's error, shown once;
// afterwards it is blank, like a damaged file. Nothing reads an image that was not made.
TEST_F(IconStoreTest, MemoryThatRunsOutIsTheIconsErrorNotACrash)
{
    WriteFile(Corps("Deep.png"), PngBytes(Noise(256, QImage::Format_RGBA64)));
    WriteFile(Corps("Fresh.png"), PngBytes(Noise(256, QImage::Format_RGBA64)));
    ASSERT_NE(Store.GetIcon("Deep"), nullptr); // decoded while there is memory
    const std::string noMemory = "Cannot load image. There is not enough memory for the icon ";

    const int code = RunShortOfMemory(64 * 1024, [&] {
        try {
            Store.GetScaledIcon("Deep", 19); // needs a few hundred KB more than is left
            return 1;
        } catch (const EImageError &e) {
            if (std::string(e.what()).rfind(noMemory, 0) != 0)
                return 2;
        } catch (...) {
            return 3;
        }
        try {
            const std::optional<QImage> blank = Store.GetScaledIcon("DEEP", 19);
            if (!blank || blank->size() != QSize(19, 19) || blank->pixel(9, 9) != qRgb(255, 255, 255))
                return 4;
            if (!Store.GetIcon("deep")->isNull())
                return 5;
        } catch (...) {
            return 6;
        }
        try {
            Store.GetIcon("Fresh"); // the file alone is half a megabyte
            return 7;
        } catch (const EImageError &e) {
            if (std::string(e.what()).rfind(noMemory, 0) != 0)
                return 8;
        } catch (...) {
            return 9;
        }
        return Store.GetIcon("Fresh")->isNull() && Store.EntryCount() == 2 ? 0 : 10;
    });
    EXPECT_EQ(code, 0) << "1-10: a step of the child failed; below 0: killed by that signal";
}

#endif

} // namespace
