/*
 * Checks that an argument list becomes either filled options with an empty error or an error that
 * names the offending flag. The parser is called directly with string lists, so no app starts and
 * no state passes between tests. Accepted and refused values are paired at the limits, so moving a
 * limit in the parser shows up here.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using app::ParseCommandLine;

TEST(CommandLineTest, ValidFlagsFillTheOptions) {
    const auto r = ParseCommandLine({"--headless", "--frame-dt", "0.05", "--data-dir", "/tmp/x", "--seconds",
                                     "2.5", "--frames", "10", "--seed", "7", "--scenario", "s.scn", "--window",
                                     "800x600", "--sdk", "ads.fill=0.5"});
    // Stops the test on a refused list, because the optional fields below are dereferenced without
    // a check.
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_FLOAT_EQ(o.frameDt, 0.05f);
    EXPECT_EQ(*o.dataDir, "/tmp/x");
    EXPECT_FLOAT_EQ(*o.seconds, 2.5f);
    EXPECT_EQ(*o.frames, 10);
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_EQ(*o.scenario, "s.scn");
    EXPECT_EQ(o.windowWidth, 800);
    EXPECT_EQ(o.windowHeight, 600);
    ASSERT_EQ(o.sdk.size(), 1u);
    EXPECT_EQ(o.sdk[0].first, "ads.fill");
    EXPECT_FALSE(o.autoplay);
    // Parsed separately because --autoplay together with --scenario is refused, as a case in the
    // next test shows.
    EXPECT_TRUE(ParseCommandLine({"--headless", "--autoplay"}).options.autoplay);
}

TEST(CommandLineTest, BadFlagsAreNamedInOneLine) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // For a clashing pair, the flag listed as mentioned is the one the message must name. Among
    // the numbers, 1e39 is beyond a float's largest value, about 3.4e38, and 4294967296 is 2^32,
    // one past the largest 32-bit unsigned value.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--frames"}, "--frames"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frame-dt", "0"}, "--frame-dt"},
        {{"--frame-dt", "1/60"}, "--frame-dt"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seed", "-3"}, "--seed"},
        {{"--window", "big"}, "--window"},
        {{"--window", "10x10"}, "--window"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--sdk", "novalue"}, "--sdk"},
        {{"--headless", "--offscreen"}, "--offscreen"},
        {{"--autoplay", "--scenario", "s.scn"}, "--autoplay"},
        {{"--headless", "--gles"}, "--gles"},
        // A step too small for game time to advance would never end a --seconds run.
        {{"--frame-dt", "1e-30"}, "--frame-dt"},
        {{"--frame-dt", "0.00009"}, "--frame-dt"},
        // Only plain decimal numbers, the whole text.
        {{"--frame-dt", "0x1p-3"}, "--frame-dt"},
        {{"--seconds", " 0.1"}, "--seconds"},
        {{"--seconds", "0.1 "}, "--seconds"},
        {{"--seconds", "+2"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "1e39"}, "--seconds"},
        {{"--frames", " 5"}, "--frames"},
        {{"--frames", "0x10"}, "--frames"},
        {{"--seed", "4294967296"}, "--seed"},
    };
    for (const auto& c : cases) {
        const auto r = ParseCommandLine(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.args[0] << " -> " << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

// The accepted side of the limits: 1e-4 passes as a step where 0.00009 is refused, -0 passes
// because it equals zero, and leading zeros are allowed.
TEST(CommandLineTest, NumbersInEveryPlainForm) {
    const auto r = ParseCommandLine({"--frame-dt", "1e-4", "--seconds", "-0", "--frames", "007"});
    ASSERT_EQ(r.error, "");
    EXPECT_FLOAT_EQ(r.options.frameDt, 1e-4f);
    EXPECT_EQ(*r.options.seconds, 0.f);
    EXPECT_EQ(*r.options.frames, 7);
    EXPECT_FLOAT_EQ(*ParseCommandLine({"--seconds", "2.5e1"}).options.seconds, 25.f);
}

TEST(CommandLineTest, HelpListsEveryFlag) {
    const std::string help = app::HelpText();
    for (const char* flag : {"--help", "--version", "--headless", "--offscreen", "--frame-dt", "--data-dir",
                             "--seconds", "--frames", "--seed", "--scenario", "--window", "--fullscreen", "--autoplay",
                             "--gles"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
}
