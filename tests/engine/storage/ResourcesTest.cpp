/*
 * Checks how a resource name is turned into a file under the resources root, using real files in a
 * temporary folder. The fixture redirects the root in the startup description to that folder, the
 * tests write files there, and the lookups then read them through the static functions of
 * Resources. The root is shared by the whole process, so the fixture has to put the old value back
 * before its folder disappears.
 */
#include "engine/storage/Resources.h"

#include <gtest/gtest.h>

#include "engine/storage/StorageTestSupport.h"
#include "support/TestStartup.h"

namespace {

using engine::Resources;
using storage_test::LogCapture;
using storage_test::TempDir;
using storage_test::WriteFile;

// Points the resources root at a temporary folder for one test.
class ResourcesTest : public ::testing::Test {
protected:
    // The old root is read before the redirect; read afterwards, it would be the temporary one,
    // and the destructor would restore a folder about to be deleted.
    ResourcesTest() : previous_(Resources::Root()) {
        std::filesystem::create_directory(dir_ / "root");
        ChangeStartup([&](sdk::StartupDesc& d) { d.host.resources = dir_ / "root"; });
    }
    ~ResourcesTest() override {
        ChangeStartup([&](sdk::StartupDesc& d) { d.host.resources = previous_; });
    }

    std::filesystem::path Root() const { return dir_ / "root"; }

    TempDir dir_;

private:
    std::filesystem::path previous_;
};

TEST(ResourcesDefaults, TheRootIsTheSourceResourcesFolder) {
    EXPECT_EQ(Resources::Root(), std::filesystem::path(TD_SOURCE_RESOURCES));
}

// The same name exists in three forms, and deleting the current winner exposes the next one in
// line.
TEST_F(ResourcesTest, TextTriesJsonThenTxtThenThePathAsItIs) {
    WriteFile(Root() / "skin_data.json", "json");
    WriteFile(Root() / "skin_data.txt", "txt");
    WriteFile(Root() / "skin_data", "bare");
    EXPECT_EQ(Resources::LoadText("skin_data"), "json");
    std::filesystem::remove(Root() / "skin_data.json");
    EXPECT_EQ(Resources::LoadText("skin_data"), "txt");
    std::filesystem::remove(Root() / "skin_data.txt");
    EXPECT_EQ(Resources::LoadText("skin_data"), "bare");
    std::filesystem::remove(Root() / "skin_data");
    EXPECT_FALSE(Resources::LoadText("skin_data"));
}

TEST_F(ResourcesTest, FindsResourcesInSubfoldersAndByFullName) {
    std::filesystem::create_directories(Root() / "Text");
    WriteFile(Root() / "Text" / "en.txt", "hello");
    WriteFile(Root() / "request_data.json", "{}");
    EXPECT_EQ(Resources::LoadText("Text/en"), "hello");
    EXPECT_EQ(Resources::LoadText("Text/en.txt"), "hello");
    EXPECT_EQ(Resources::LoadText("./request_data"), "{}");
    // A folder is no resource, whatever its name.
    EXPECT_FALSE(Resources::LoadText("Text"));
    EXPECT_FALSE(Resources::LoadText("Text/de"));
}

TEST_F(ResourcesTest, BytesTryTheCallersExtensionsInOrder) {
    std::filesystem::create_directories(Root() / "Sounds");
    // The explicit length keeps the leading zero byte; built from the literal alone, the string
    // would be empty.
    WriteFile(Root() / "Sounds" / "click.wav", std::string("\0wav", 4));
    WriteFile(Root() / "Sounds" / "click.png", std::string("\x89PNG", 4));
    EXPECT_EQ(Resources::LoadBytes("Sounds/click", {".png", ".wav"}),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));
    EXPECT_EQ(Resources::LoadBytes("Sounds/click", {".wav", ".png"}),
              (std::vector<std::uint8_t>{0x00, 'w', 'a', 'v'}));
    // Without extensions just the bare name is tried, and no file is called plain click.
    EXPECT_FALSE(Resources::LoadBytes("Sounds/click"));
    EXPECT_FALSE(Resources::LoadBytes("Sounds/click", {".ogg"}));
    EXPECT_EQ(Resources::LoadBytes("Sounds/click.wav", {".ogg"}),
              (std::vector<std::uint8_t>{0x00, 'w', 'a', 'v'}));
    EXPECT_EQ(Resources::Find("Sounds/click", {".ogg", ".wav"}), Root() / "Sounds" / "click.wav");
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheRootAreRefused) {
    // Real files outside the root that each refused path would otherwise reach.
    WriteFile(dir_ / "secret.json", "secret");
    // Text has to exist so that the file system could walk Text/../../secret at all.
    std::filesystem::create_directories(Root() / "Text");
    WriteFile(Root() / "Text" / "en.json", "inside");
    const std::string absolute = (dir_ / "secret").string();
    // The last entry is 21 bytes: Text/en, a zero byte, then 13 more. Cut at the zero it would
    // name the existing Text/en.json, so the check has to see the whole string.
    const std::string refused[] = {
        "../secret", "Text/../../secret", "Text/..", "..",
        absolute,    "/" + absolute,      "",        std::string("Text/en\0/../../secret", 21),
    };
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        // A new capture per path, so that a refusal logged for an earlier path can't satisfy this
        // one.
        LogCapture log;
        EXPECT_FALSE(Resources::LoadText(path));
        EXPECT_FALSE(Resources::LoadBytes(path, {".json"}));
        EXPECT_FALSE(Resources::Find(path, {".json"}));
        EXPECT_TRUE(log.HasLineWith({"resources", "refused"}));
    }
    // Dots inside a name are no escape.
    WriteFile(Root() / "..name.json", "dots");
    EXPECT_EQ(Resources::LoadText("..name"), "dots");
    EXPECT_EQ(Resources::LoadText("Text/en"), "inside");
}

}  // namespace
