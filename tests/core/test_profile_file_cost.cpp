// What a file costs the profile store, counted in heap bytes: every allocation of this test
// program goes through the counting operator new below.
#include "storage/profile_file.h"

#include "support/file_helpers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> gLive{0}, gPeak{0};

// The size is kept in front of each block, so that delete knows what it frees.
constexpr std::size_t kHead = alignof(std::max_align_t);

void *Allocate(std::size_t size)
{
    auto *block = static_cast<char *>(std::malloc(size + kHead));
    if (!block)
        throw std::bad_alloc();
    *reinterpret_cast<std::size_t *>(block) = size;
    const std::size_t live = gLive += size;
    for (std::size_t peak = gPeak; live > peak && !gPeak.compare_exchange_weak(peak, live);) {
    }
    return block + kHead;
}

void Free(void *p)
{
    if (!p)
        return;
    char *block = static_cast<char *>(p) - kHead;
    gLive -= *reinterpret_cast<std::size_t *>(block);
    std::free(block);
}

// The most heap bytes held at once while `work` runs, above what was held before it.
template <class TWork>
std::size_t PeakOf(TWork work)
{
    const std::size_t before = gLive;
    gPeak = before;
    work();
    return gPeak - before;
}

} // namespace

void *operator new(std::size_t size) { return Allocate(size); }
void *operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void *p) noexcept { Free(p); }
void operator delete[](void *p) noexcept { Free(p); }
void operator delete(void *p, std::size_t) noexcept { Free(p); }
void operator delete[](void *p, std::size_t) noexcept { Free(p); }

namespace {

// A section of a million keys of three bytes: its load, its look-ups, its listing and a save
// that writes into it each hold at most a small multiple of the file, whatever the number of
// its lines (a table of its lines would take ten times the file or more).
TEST(ProfileFileCost, KeyHeavySectionCostsAFewTimesItsSize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keys.cfg");
    std::string content = "[Rose]\n";
    for (int i = 0; i < 1000000; ++i)
        content += "a=\n";
    content += "Cost=5\n";
    WriteBytes(path, content);
    const std::size_t size = content.size();
    content = std::string();

    struct Case { const char *name; std::function<void()> work; };
    const Case cases[] = {
        {"load and read", [&] {
             const TProfileFile file(path);
             for (const char *key : {"Level", "Cost", "Reward1", "Reward2", "RewardType", "Icon"})
                 file.ReadText("Rose", key, "none");
             EXPECT_EQ(file.ReadInteger("Rose", "Cost", -1), 5);
         }},
        {"list lines", [&] { EXPECT_EQ(TProfileFile(path).ListLines("Rose").size(), 8191u); }},
        {"save", [&] {
             TProfileFile file(path);
             file.WriteText("Rose", "Level", "3");
             file.WriteText("Rose", "Cost", "6");
             file.DeleteKey("Rose", "a");
             file.Flush();
         }},
    };
    for (const Case &c : cases)
        EXPECT_LE(PeakOf(c.work), 3 * size) << c.name;
    EXPECT_EQ(ReadBytes(path), "[Rose]\nCost=6\nLevel=3\n");
}

} // namespace
