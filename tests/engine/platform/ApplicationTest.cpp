/*
 * Checks what the application reports about itself and its host, which addresses it opens, how it
 * starts other programs, and how focus, pause and quit are signalled. Most tests set a named value
 * through PlatformControls and read the effect back through Application. Those settings are shared
 * by the whole process, so the fixture resets them around each test. The SpawnDetached test uses
 * no fixture and starts a real program.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlatformControls.h"
#include "engine/platform/Process.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformControls::Reset(); }
    void TearDown() override { PlatformControls::Reset(); }
};

TEST_F(ApplicationTest, OpenUrlAcceptsOnlyWebAndMailAddresses) {
    struct Case {
        std::string url;
        bool accepted;
        // When a case leaves this out it copies url. That works because members are initialised in
        // declaration order, so url must stay above it.
        std::string logged = url;  // how a refused address appears in the warning
    };
    // The scheme matches in either case, but a scheme alone is refused, and so is a good address
    // containing a line break. In the last three cases the warning shows control bytes, invalid
    // bytes and backslashes as escapes, which keeps the message on one line. The split literal in
    // the last case stops the hex escape \x9b from swallowing the digits 31.
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"mailto:support@example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"https:", false},
        {"", false},
        {"--help", false},
        {"https://example.com/\nrm -rf ~", false, "https://example.com/\\nrm -rf ~"},
        {"file:///\x1b[2J\x1b]0;owned\x07", false, "file:///\\x1b[2J\\x1b]0;owned\\x07"},
        {"file:///\xc2\x9b" "31m\xff\\", false, "file:///\\xc2\\x9b31m\\xff\\\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        testsupport::LogCapture log;
        const size_t before = Application::openedUrls().size();
        EXPECT_EQ(Application::OpenURL(c.url), c.accepted);
        // Only accepted addresses join the history; a refused one leaves its size unchanged.
        EXPECT_EQ(Application::openedUrls().size(), before + (c.accepted ? 1 : 0));
        if (!c.accepted) {
            EXPECT_TRUE(
                log.Has(LogLevel::Warning, "Application.OpenURL refused '" + c.logged +
                                               "': only http, https and mailto addresses are opened"));
        }
    }
}

TEST_F(ApplicationTest, SystemModeHandsTheAddressOverAsOneArgument) {
    std::vector<std::vector<std::string>> spawned;
    // Records the argument list instead of starting anything, and reports success so that OpenURL
    // returns true.
    Application::SetProcessSpawner([&](const std::vector<std::string>& argv) {
        spawned.push_back(argv);
        return true;
    });
    ASSERT_TRUE(PlatformControls::Set("platform.openUrl", "system"));
    // The space, semicolon, pipe and command substitutions would all mean something to a shell;
    // the address must arrive unchanged as a single argument.
    const std::string tricky = "https://example.com/a b?x=1;touch /tmp/pwned&y=$(id)|`id`";
    EXPECT_TRUE(Application::OpenURL(tricky));
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    // One entry for two calls: the file address is refused before the spawner is reached.
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", tricky}));
}

TEST(SpawnDetached, RunsTheProgramWithoutAShell) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("skymonkey-spawn-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // A shell would split this at the space and the semicolon and run the rest.
    const std::string name = "a b;touch pwned-$(echo x)`echo y`";
    std::string error;
    ASSERT_TRUE(SpawnDetached({"touch", (dir / name).string()}, &error)) << error;
    // The program runs on its own, so the file may appear after SpawnDetached has returned. The
    // loop looks every 5 ms and gives up after 5 seconds.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!std::filesystem::exists(dir / name) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(std::filesystem::exists(dir / name));
    EXPECT_FALSE(std::filesystem::exists(dir / "a"));
    // Exactly one entry, so a stray file under any other name fails the test too.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
              1);

    // A program that can't be found is reported by the call itself, with its name in the error; an
    // empty argument list is a plain failure as well.
    EXPECT_FALSE(SpawnDetached({"skymonkey-no-such-program"}, &error));
    EXPECT_NE(error.find("skymonkey-no-such-program"), std::string::npos);
    EXPECT_FALSE(SpawnDetached({}, &error));
    std::filesystem::remove_all(dir);
}

TEST_F(ApplicationTest, IdentityFacts) {
    EXPECT_EQ(Application::version(), SKYMONKEY_VERSION);
    EXPECT_FALSE(Application::identifier().empty());
    // With no override set, this expects the tests to run on Linux.
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
    ASSERT_TRUE(PlatformControls::Set("platform.platform", "android"));
    EXPECT_EQ(Application::platformName(), "Android");

    // The identifier must be the same on each call and consist of at least 16 hex digits. An
    // override is returned as given, hex or not, and "auto" brings the original value back.
    const std::string id = Application::deviceUniqueIdentifier();
    EXPECT_EQ(id, Application::deviceUniqueIdentifier());
    EXPECT_GE(id.size(), 16u);
    EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](char ch) { return std::isxdigit(ch); })) << id;
    ASSERT_TRUE(PlatformControls::Set("platform.deviceId", "tester-1"));
    EXPECT_EQ(Application::deviceUniqueIdentifier(), "tester-1");
    ASSERT_TRUE(PlatformControls::Set("platform.deviceId", "auto"));
    EXPECT_EQ(Application::deviceUniqueIdentifier(), id);
}

TEST_F(ApplicationTest, ReachabilityOverrides) {
    struct Case {
        const char* value;
        NetworkReachability expected;
    };
    // What "auto" should give depends on the machine, so the expected value is detected while the
    // table is built.
    const Case cases[] = {{"none", NetworkReachability::NotReachable},
                          {"carrier", NetworkReachability::ReachableViaCarrierDataNetwork},
                          {"lan", NetworkReachability::ReachableViaLocalAreaNetwork},
                          {"auto", Application::DetectReachability()}};
    for (const Case& c : cases) {
        ASSERT_TRUE(PlatformControls::Set("platform.reachability", c.value));
        EXPECT_EQ(Application::internetReachability(), c.expected) << c.value;
    }
    // Set reports an unknown value by returning false; the accepted name for a local network is
    // "lan".
    EXPECT_FALSE(PlatformControls::Set("platform.reachability", "wifi"));
}

TEST_F(ApplicationTest, QuitAndFocusAndPauseEvents) {
    Runtime rt;
    std::vector<std::string> heard;
    auto f =
        Application::focusChanged().AddListener([&](bool on) { heard.push_back(on ? "focus" : "blur"); });
    auto p =
        Application::pauseChanged().AddListener([&](bool on) { heard.push_back(on ? "pause" : "resume"); });
    Application::SetFocused(true);  // no change: no event
    // Changes made through the controls raise the same events as direct calls: blur and pause come
    // this way, resume through SetPaused.
    ASSERT_TRUE(PlatformControls::Set("platform.focused", "false"));
    ASSERT_TRUE(PlatformControls::Set("platform.paused", "true"));
    Application::SetPaused(false);
    // Both listeners write to the local vector by reference, so they must be gone before it is;
    // the fixture's TearDown runs after that.
    f.Disconnect();
    p.Disconnect();
    EXPECT_EQ(heard, (std::vector<std::string>{"blur", "pause", "resume"}));
    EXPECT_FALSE(Application::isFocused());

    // Quit only leaves a request on the running Runtime; the call returns and the test carries on.
    Application::Quit();
    EXPECT_TRUE(rt.quitRequested());
}

}  // namespace
