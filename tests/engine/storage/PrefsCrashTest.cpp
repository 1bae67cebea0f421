// A store killed in the middle of saving must come back as a complete store: either the last one
// that was saved or the one being saved, never a broken file.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <string>

#include "engine/storage/Prefs.h"
#include "engine/storage/StorageTestSupport.h"

namespace {

using storage_test::FileNames;
using storage_test::TempDir;

constexpr int kIntKeys = 60;
constexpr int kStringKeys = 10;

// Every value of a generation names the generation, and the strings change length with it, so a
// mix of two generations or a cut-off file cannot pass for a complete store.
std::string StringFor(int32_t generation, int key) {
    return "gen-" + std::to_string(generation) + std::string((generation * 7 + key) % 97, 'x');
}

void WriteGeneration(engine::Prefs& prefs, int32_t generation) {
    for (int key = 0; key < kIntKeys; ++key) {
        prefs.SetInt("int_" + std::to_string(key), generation * 1000 + key);
    }
    for (int key = 0; key < kStringKeys; ++key) {
        prefs.SetString("str_" + std::to_string(key), StringFor(generation, key));
    }
    prefs.SetInt("generation", generation);
}

// A generation number when `prefs` holds exactly one complete generation, or -1.
int32_t CompleteGeneration(const engine::Prefs& prefs) {
    const int32_t generation = prefs.GetInt("generation", -1);
    for (int key = 0; key < kIntKeys; ++key) {
        if (prefs.GetInt("int_" + std::to_string(key), -1) != generation * 1000 + key) return -1;
    }
    for (int key = 0; key < kStringKeys; ++key) {
        if (prefs.GetString("str_" + std::to_string(key)) != StringFor(generation, key)) return -1;
    }
    return generation;
}

// Saves generation after generation until killed. Just before each save it tells the parent
// which generation it is about to save, so the parent can aim its kill at the save itself; the
// announcement also says that the previous generation is complete on disk.
[[noreturn]] void SaveForever(const std::filesystem::path& folder, int announceFd) {
    engine::Prefs prefs(folder);
    int32_t generation = prefs.GetInt("generation", 0);
    for (;;) {
        WriteGeneration(prefs, ++generation);
        if (::write(announceFd, &generation, sizeof generation) != sizeof generation) ::_exit(4);
        if (!prefs.Save()) ::_exit(3);
    }
}

// Reads the child's announcements without blocking and counts the polls in between: a count of
// polls is the clock by which the parent aims its kills, whatever the speed of the machine.
class Announcements {
public:
    explicit Announcements(int fd) : fd_(fd) {}

    // Polls until the next announcement; the number of polls it took, or -1 when the child is gone.
    long PollsUntilNext() {
        for (long polls = 0;; ++polls) {
            if (const int result = PollOnce(); result != 0) return result > 0 ? polls : -1;
        }
    }
    // Polls `count` times, taking in any announcements on the way; false when the child is gone.
    bool Poll(long count) {
        for (long i = 0; i < count; ++i) {
            if (PollOnce() < 0) return false;
        }
        return true;
    }
    int32_t last() const { return last_; }

private:
    // 1 when an announcement was read, 0 when none was waiting, -1 when the pipe is closed.
    int PollOnce() {
        int32_t generation = 0;
        const ssize_t n = ::read(fd_, &generation, sizeof generation);
        if (n == sizeof generation) {
            last_ = generation;
            return 1;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
        // Announcements are written whole and are smaller than the pipe's atomic size, so a short
        // read never happens while the child lives.
        return -1;
    }

    int fd_;
    int32_t last_ = 0;
};

TEST(PrefsCrash, AKilledSaveLeavesTheOldOrTheNewStore) {
    TempDir dir;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SaveForever(dir.path(), fds[1]);
        }
        ::close(fds[1]);

        // Let the child save a few generations, measuring how long one save lasts in polls, then
        // kill it at a random point inside the next save.
        Announcements announcements(fds[0]);
        bool childAlive = announcements.PollsUntilNext() >= 0;
        long pollsPerSave = 0;
        for (int saves = std::uniform_int_distribution<int>(1, 4)(random); saves > 0 && childAlive;
             --saves) {
            pollsPerSave = announcements.PollsUntilNext();
            childAlive = pollsPerSave >= 0;
        }
        if (childAlive) {
            childAlive = announcements.Poll(
                std::uniform_int_distribution<long>(0, pollsPerSave + pollsPerSave / 4)(random));
        }
        const int32_t announced = announcements.last();
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(fds[0]);
        ASSERT_TRUE(childAlive) << "the saving child stopped on its own";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        engine::Prefs loaded(dir.path());
        for (const std::string& name : FileNames(dir.path())) {
            EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
        }
        EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.tmp"));
        const int32_t generation = CompleteGeneration(loaded);
        ASSERT_NE(generation, -1) << "the store on disk mixes generations";
        EXPECT_GE(generation, announced - 1);
    }
}

}  // namespace
