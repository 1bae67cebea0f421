/*
 * Checks the settings a start depends on: the options on the command line, the choice of secrets
 * file, the reduction of a web address to its origin, and the rule that decides which addresses
 * from a page are kept. The origin is the basis of that rule, since the page and the address are
 * compared by it. The final test runs the built program through the shell and looks at its exit
 * status and output.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/LaunchSettings.h"

namespace {

// The unnamed namespace keeps this helper local, so another test source in the same program can
// have a Parse of its own.
std::optional<CommandLine> Parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string message;
    auto cl = CommandLine::Parse(args, message);
    if (error) *error = message;
    return cl;
}

TEST(LaunchSettingsTest, ReadsTheStartUpSettings) {
    const auto cl = Parse({"--headless", "--config", "/etc/td/keys.json", "--status-url",
                           "https://data.invalid", "--remote-config", "http://127.0.0.1:8/c",
                           "--language", "zh-TW", "--frames", "5"});
    ASSERT_TRUE(cl);
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->config, "/etc/td/keys.json");
    EXPECT_EQ(cl->statusUrl, "https://data.invalid");
    EXPECT_EQ(cl->remoteConfig, "http://127.0.0.1:8/c");
    EXPECT_EQ(cl->language, "zh-TW");
    EXPECT_EQ(cl->frames, 5);
}

struct BadCase {
    std::vector<std::string> args;
    const char* error;
};

class CommandLineErrorTest : public ::testing::TestWithParam<BadCase> {};

// The whole message is compared here, not a fragment, so a change of wording has to be repeated in
// the table below.
TEST_P(CommandLineErrorTest, RefusesWithAOneLineMessage) {
    std::string error;
    EXPECT_FALSE(Parse(GetParam().args, &error));
    EXPECT_EQ(error, GetParam().error);
}

// Each row runs as a test of its own. A missing value and an empty one are told apart: --config
// alone "needs a value", while --config with "" is told what kind of value it takes.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineErrorTest,
    ::testing::Values(BadCase{{"--config"}, "--config needs a value"},
                      BadCase{{"--config", ""}, "--config takes a settings file"},
                      BadCase{{"--status-url", "ftp://x"},
                              "--status-url takes an http:// or https:// address with a host"},
                      BadCase{{"--remote-config", "file:///c"},
                              "--remote-config takes an http:// or https:// address with a host"},
                      BadCase{{"--language", "../../etc"},
                              "--language takes a language code such as ja or zh-TW"},
                      BadCase{{"--language"}, "--language needs a value"},
                      BadCase{{"--wat"}, "unknown argument --wat"}));

TEST(LaunchSettingsTest, TheSettingsFileComesFromTheOptionThenTheEnvironment) {
    CommandLine cl;
    // The second argument is the environment's value, null when there is none. With neither source
    // the result is an empty path.
    EXPECT_EQ(LaunchSettings::SecretsFile(cl, nullptr), "");
    EXPECT_EQ(LaunchSettings::SecretsFile(cl, "/env/keys.json"), "/env/keys.json");
    cl.config = "/cli/keys.json";
    EXPECT_EQ(LaunchSettings::SecretsFile(cl, "/env/keys.json"), "/cli/keys.json");
}

TEST(LaunchSettingsTest, AnOriginIsSchemeHostAndPort) {
    // Scheme and host come out in lower case, and the port is always written, 443 for https and 80
    // for http when absent. User part, path, query and fragment are dropped, while the brackets of
    // an IPv6 host stay.
    const std::pair<const char*, const char*> cases[] = {
        {"https://Data.Example/x?y", "https://data.example:443"},
        {"http://127.0.0.1:8080/config", "http://127.0.0.1:8080"},
        {"HTTP://a.example", "http://a.example:80"},
        {"https://user:pw@cdn.example:8443#f", "https://cdn.example:8443"},
        {"http://[::1]:9000/", "http://[::1]:9000"},
        {"http://[::1]/", "http://[::1]:80"},
    };
    for (const auto& [address, origin] : cases)
        EXPECT_EQ(LaunchSettings::OriginOf(address), origin);
    for (const char* none : {"ftp://a.example", "http://", "https:///x", "a.example", ""})
        EXPECT_EQ(LaunchSettings::OriginOf(none), std::nullopt) << none;
}

// A link can set the page's address: a release build takes the page's ?status-url= and
// ?remote-config= only from the page's own origin; a development build takes any.
TEST(LaunchSettingsTest, AReleasePageTakesServerAddressesOnlyFromItsOwnOrigin) {
    const std::string page = "https://game.example";
    // Puts the same address into both options and returns true if both came through unchanged. The
    // number of messages is checked too: 2 when both are dropped, 0 when both are kept.
    const auto kept = [&](const std::string& address, bool development, std::size_t told) {
        CommandLine cl;
        cl.statusUrl = address;
        cl.remoteConfig = address + "/config";
        const auto problems = LaunchSettings::KeepPageAddresses(cl, page, development);
        EXPECT_EQ(problems.size(), told) << address;
        // A message must not repeat the address that was refused.
        for (const std::string& problem : problems)
            EXPECT_EQ(problem.find(address), std::string::npos) << problem;
        return cl.statusUrl == address && cl.remoteConfig == address + "/config";
    };
    EXPECT_TRUE(kept("https://game.example", false, 0));
    // Equal to the page's origin once the host is in lower case, as 443 is the https default.
    EXPECT_TRUE(kept("https://GAME.example:443/data", false, 0));
    EXPECT_FALSE(kept("https://evil.example", false, 2));
    // Here the scheme alone differs, and on the next line the port.
    EXPECT_FALSE(kept("http://game.example", false, 2));
    EXPECT_FALSE(kept("https://game.example:8443", false, 2));
    // This host begins with the page's own host, so comparing by prefix would wrongly accept it.
    EXPECT_FALSE(kept("https://game.example.evil.example", false, 2));
    EXPECT_TRUE(kept("https://evil.example", true, 0));

    CommandLine cl;
    cl.statusUrl = "https://evil.example";
    const auto problems = LaunchSettings::KeepPageAddresses(cl, page, false);
    // The remote configuration address is empty and therefore gives no message: one problem, not
    // two.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("?status-url="), std::string::npos);
    EXPECT_EQ(cl.statusUrl, "");
    EXPECT_EQ(cl.remoteConfig, "");
    // A page whose origin cannot be read takes no address.
    cl.statusUrl = "https://game.example";
    // Browsers report "null" as the origin of a page that has no usable one.
    EXPECT_EQ(LaunchSettings::KeepPageAddresses(cl, "null", false).size(), 1u);
}

// The program itself: a bad command line exits with status 2 and the usage.
TEST(LaunchSettingsTest, TheProgramExitsWithTwoOnABadCommandLine) {
    const char* dir = std::getenv("TD_TEST_BINARY_DIR");
    if (dir == nullptr) GTEST_SKIP() << "run through ctest to find the program";
    for (const char* args : {"--status-url ftp://nowhere", "--status-url http://",
                             "--seed 1 --seed 2", "--data-dir --no-ads"}) {
        // If the program could not be found, the shell would exit with 127, so that cannot pass
        // for the expected 2.
        const std::string command = std::string(dir) + "/tumblerden " + args + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << args;
        EXPECT_EQ(WEXITSTATUS(status), 2) << args;
    }
    // --help prints the grouped options on stdout and stops.
    const std::string command = std::string(dir) + "/tumblerden --help";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    // Longer lines arrive in pieces of up to 511 characters and are joined again in the text.
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) text += buffer;
    const int status = pclose(out);
    // The exit code has a meaning only after a normal exit, so this is asserted before it is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(text, std::string(CommandLine::Help()) + "\n");
}

}  // namespace
