#include "engine/host/desktop/SystemOpener.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/storage/StorageTestSupport.h"

namespace {

// Whether a child of this process has ended and not been reaped (a zombie); the check leaves it
// as it is.
bool HasZombieChild() {
    siginfo_t info{};
    return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
}

// Whether this process has a child at all, running or ended.
bool HasChild() {
    siginfo_t info{};
    return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

TEST(SystemOpener, HandsTheAddressToTheOpenerAndLeavesNoZombie) {
    storage_test::TempDir dir;
    const std::filesystem::path opener = dir / "opener";
    const std::filesystem::path seen = dir / "seen";
    {
        std::ofstream script(opener);
        script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << seen.string() << "'\n";
    }
    std::filesystem::permissions(opener, std::filesystem::perms(0755));
    ASSERT_FALSE(HasZombieChild());

    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(engine::OpenUrlWithSystemOpener("https://example.invalid/a b;c", opener));
    // Each opener has written the address and ended; without a reaper they would stay behind as
    // zombies until the deadline.
    const std::string address = "https://example.invalid/a b;c";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (
        (!std::filesystem::exists(seen) || storage_test::ReadFile(seen) != address || HasChild()) &&
        std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(storage_test::ReadFile(seen), address);
    EXPECT_FALSE(HasZombieChild());

    EXPECT_FALSE(engine::OpenUrlWithSystemOpener("file:///etc/passwd", opener));
}

}  // namespace
