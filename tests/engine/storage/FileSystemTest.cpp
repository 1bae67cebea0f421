/*
 * Checks the contract of the engine's file layer: whole-file reads and writes, replacement of a
 * file through a temporary one and a rename, folder creation, deletion and the form of the data
 * folder path. Each test that touches files works in its own TempDir and compares the layer's
 * answer with what is on disk, often through helpers outside the layer. Failure cases also check
 * that earlier content survives. Tests that call ChangeStartup alter settings that outlive them,
 * so they undo the change before they end.
 */
#include "engine/storage/FileSystem.h"

#include <gtest/gtest.h>

#include "engine/storage/StorageTestSupport.h"
#include "support/TestStartup.h"

namespace {

using engine::FileSystem;
using storage_test::FileNames;
using storage_test::LogCapture;
using storage_test::ReadFile;
using storage_test::TempDir;
using storage_test::WriteFile;

TEST(FileSystem, WritesAndReadsWholeFiles) {
    TempDir dir;
    // The zero bytes would cut the data short if it passed through a C string, and the newline and
    // carriage return would show a line-ending translation.
    const std::vector<std::uint8_t> bytes{0x00, 0xff, 0x10, 0x00, 0x7f, '\n', '\r'};
    ASSERT_TRUE(FileSystem::WriteAllBytes(dir / "data.bin", bytes));
    EXPECT_EQ(FileSystem::ReadAllBytes(dir / "data.bin"), bytes);

    ASSERT_TRUE(FileSystem::WriteAllText(dir / "data.json", "{\"a\": 1}\n"));
    EXPECT_EQ(FileSystem::ReadAllText(dir / "data.json"), "{\"a\": 1}\n");

    ASSERT_TRUE(FileSystem::WriteAllText(dir / "empty", ""));
    EXPECT_EQ(FileSystem::ReadAllText(dir / "empty"), "");
    // An existing file without contents must compare equal to an empty vector, which is a
    // different answer from the false result the next test expects for an absent file.
    EXPECT_EQ(FileSystem::ReadAllBytes(dir / "empty"), std::vector<std::uint8_t>{});

    // Game code builds its paths as text.
    const std::string path = dir.path().string() + "/as_text.txt";
    ASSERT_TRUE(FileSystem::WriteAllText(path, "text"));
    EXPECT_EQ(FileSystem::ReadAllText(path), "text");
}

TEST(FileSystem, ReadingWhatIsNoFileGivesNothing) {
    TempDir dir;
    // A folder gets its own checks because on POSIX systems opening one for reading can succeed,
    // with the error coming only at the read.
    std::filesystem::create_directory(dir / "folder");
    EXPECT_FALSE(FileSystem::ReadAllText(dir / "absent"));
    EXPECT_FALSE(FileSystem::ReadAllBytes(dir / "absent"));
    EXPECT_FALSE(FileSystem::ReadAllText(dir / "folder"));
    EXPECT_FALSE(FileSystem::ReadAllBytes(dir / "folder"));
}

TEST(FileSystem, AWriteReplacesTheFileAndLeavesNoTemporaryFile) {
    TempDir dir;
    // The old content is much longer than the new: writing 3 bytes over 4096 without truncating
    // would leave 4093 old ones behind.
    WriteFile(dir / "data.json", std::string(4096, 'o'));
    ASSERT_TRUE(FileSystem::WriteAllText(dir / "data.json", "new"));
    EXPECT_EQ(ReadFile(dir / "data.json"), "new");
    EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"data.json"});
}

TEST(FileSystem, AWriteNeverFollowsALeftoverAtTheTemporaryName) {
    TempDir dir;
    WriteFile(dir / "elsewhere", "untouched");
    // Writing through this link would change "elsewhere", and renaming the link into place would
    // turn "data" into a link. The checks below rule out both.
    std::filesystem::create_symlink(dir / "elsewhere", engine::AtomicWriteTempPath(dir / "data"));
    ASSERT_TRUE(FileSystem::WriteAllText(dir / "data", "new"));
    EXPECT_EQ(ReadFile(dir / "data"), "new");
    EXPECT_EQ(ReadFile(dir / "elsewhere"), "untouched");
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "data"));
}

TEST(FileSystem, AFailedWriteReportsFailureAndKeepsWhatWasThere) {
    TempDir dir;
    LogCapture log;
    // A write does not create missing parent folders; that is left to CreateDirectory.
    EXPECT_FALSE(FileSystem::WriteAllText(dir / "missing_folder" / "data.json", "x"));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing_folder"));
    EXPECT_TRUE(log.HasLineWith({"missing_folder", "open"}));

    // A rename cannot replace a folder that has contents: the write must fail after the
    // temporary file was written, and clean it up.
    std::filesystem::create_directory(dir / "target");
    WriteFile(dir / "target" / "inside", "kept");
    EXPECT_FALSE(engine::WriteFileAtomically(dir / "target", "x"));
    EXPECT_EQ(ReadFile(dir / "target" / "inside"), "kept");
    EXPECT_FALSE(std::filesystem::exists(engine::AtomicWriteTempPath(dir / "target")));
    EXPECT_TRUE(log.HasLineWith({"target", "rename"}));
}

TEST(FileSystem, TellsTheListenerAboutEverySuccessfulWrite) {
    TempDir dir;
    std::vector<std::filesystem::path> written;
    ChangeStartup([&](sdk::StartupDesc& d) {
        d.host.onStorageWritten = [&](const std::filesystem::path& path) {
            written.push_back(path);
        };
    });
    // The results are kept and checked after the listener is cleared, because the listener holds a
    // reference to the local vector and must not stay installed beyond this test.
    const bool first = FileSystem::WriteAllText(dir / "a", "1");
    const bool failed = FileSystem::WriteAllText(dir / "no" / "b", "2");
    const bool second = engine::WriteFileAtomically(dir / "c", "3");
    ChangeStartup([&](sdk::StartupDesc& d) { d.host.onStorageWritten = {}; });
    EXPECT_TRUE(first);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(second);
    // The failed write to "no/b" leaves no entry, and the two successful ones appear in call order
    // although they use different entry points.
    EXPECT_EQ(written, (std::vector<std::filesystem::path>{dir / "a", dir / "c"}));
}

TEST(FileSystem, CreatesFoldersWithTheirParents) {
    TempDir dir;
    EXPECT_TRUE(FileSystem::CreateDirectory(dir / "a" / "b" / "c"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b" / "c"));
    // A folder that already exists counts as success, so callers need no check beforehand.
    EXPECT_TRUE(FileSystem::CreateDirectory(dir / "a" / "b"));

    WriteFile(dir / "file", "x");
    LogCapture log;
    // A plain file is in the way first as the last part of the path, then as a parent.
    EXPECT_FALSE(FileSystem::CreateDirectory(dir / "file"));
    EXPECT_FALSE(FileSystem::CreateDirectory(dir / "file" / "below"));
    EXPECT_TRUE(log.HasLineWith({"file"}));
}

TEST(FileSystem, ExistsAndDelete) {
    TempDir dir;
    WriteFile(dir / "file", "x");
    // The child makes "full" a folder with contents, which Delete must refuse below, whereas it
    // removes the empty folder.
    std::filesystem::create_directories(dir / "full" / "child");
    std::filesystem::create_directory(dir / "empty");

    EXPECT_TRUE(FileSystem::Exists(dir / "file"));
    EXPECT_TRUE(FileSystem::Exists(dir / "empty"));
    EXPECT_FALSE(FileSystem::Exists(dir / "absent"));

    EXPECT_TRUE(FileSystem::Delete(dir / "file"));
    EXPECT_FALSE(FileSystem::Exists(dir / "file"));
    EXPECT_TRUE(FileSystem::Delete(dir / "empty"));
    EXPECT_FALSE(FileSystem::Exists(dir / "empty"));
    // Deleting what is absent succeeds, since the wanted state already holds.
    EXPECT_TRUE(FileSystem::Delete(dir / "absent"));

    LogCapture log;
    EXPECT_FALSE(FileSystem::Delete(dir / "full"));
    EXPECT_TRUE(FileSystem::Exists(dir / "full" / "child"));
}

TEST(FileSystem, ThePersistentDataPathHasNoTrailingSlash) {
    // Kept so that the last line can put the data folder back for later tests.
    const std::string previous = FileSystem::PersistentDataPath();
    EXPECT_FALSE(previous.empty());

    ChangeStartup([&](sdk::StartupDesc& d) { d.host.dataFolder = "/data/app/files/"; });
    EXPECT_EQ(FileSystem::PersistentDataPath(), "/data/app/files");
    ChangeStartup([&](sdk::StartupDesc& d) { d.host.dataFolder = "/data/app//"; });
    EXPECT_EQ(FileSystem::PersistentDataPath(), "/data/app");
    ChangeStartup([&](sdk::StartupDesc& d) { d.host.dataFolder = "/persistent"; });
    // Callers append a path that starts with a slash, so a trailing one here would double it.
    EXPECT_EQ(FileSystem::PersistentDataPath() + "/Request/data.json",
              "/persistent/Request/data.json");
    ChangeStartup([&](sdk::StartupDesc& d) { d.host.dataFolder = "/"; });
    // For the root the slash is the whole path; stripping it would leave nothing.
    EXPECT_EQ(FileSystem::PersistentDataPath(), "/");

    ChangeStartup([&](sdk::StartupDesc& d) { d.host.dataFolder = previous; });
}

}  // namespace
