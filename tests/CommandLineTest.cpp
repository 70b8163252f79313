/*
 * Checks ParseCommandLine from both sides: which argument lists it accepts or refuses, and what
 * values an accepted list leaves in the options. The options are optional, so a refused list is
 * recognised by their absence and must also come with an error text. No game is started; the tests
 * pass plain strings and read the returned value.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

TEST(CommandLine, RejectsUnknownAndMalformedOptions) {
    struct Case { std::vector<std::string> args; bool ok; };
    // Some lists differ from an accepted one by a single rule: --from-boot passes with --autoplay
    // but fails alone, and --level is refused beside --from-boot or --goto. The date 2024-02-30
    // has the right shape, so its refusal shows that the calendar is checked and not only the
    // format.
    const Case cases[] = {
        {{"--headless", "--frames", "10", "--seed", "7"}, true},
        {{"--frames"}, false},
        {{"--frames", "ten"}, false},
        {{"--frames", "-3"}, false},
        {{"--seed", "1x"}, false},
        {{"--data-dir"}, false},
        {{"--bogus"}, false},
        {{"--autoplay", "--from-boot", "--endless"}, true},
        {{"--from-boot"}, false},  // the menus are pressed by the autoplayer
        {{"--autoplay", "--from-boot", "--level", "3"}, false},
        {{"--goto", "Chapter", "--debug-levels", "14"}, true},
        {{"--goto", "Chapter", "--level", "2"}, false},
        {{"--debug-levels", "73"}, false},
        {{"--scene"}, false},
        {{"--dump-state"}, false},
        {{"--size", "640x"}, false},
        {{"--size", "0x480"}, false},
        {{"--screenshot", "0:a.png"}, false},
        {{"--screenshot", "12"}, false},
        {{"--screenshot", "12:"}, false},
        {{"--debug-give", "Rhino"}, false},
        {{"--debug-give", "Rhino:0"}, false},
        {{"--debug-give", "Banana:10"}, false},  // not a pickup that changes the hero
        {{"--debug-give", "rhino:10"}, false},
        {{"--debug-give", ":10"}, false},
        {{"--debug-bananas", "0:10"}, false},
        {{"--debug-bananas", "many:10"}, false},
        {{"--debug-bananas", "20"}, false},
        {{"--debug-stock", "Banana:3"}, false},  // not an item of the play screen's buttons
        {{"--debug-stock", "Protect"}, false},
        {{"--ads", "finished", "--events", "e.jsonl", "--games-service", "fail"}, true},
        {{"--ads", "maybe"}, false},
        {{"--ads"}, false},
        {{"--events"}, false},
        {{"--games-service", "yes"}, false},
        {{"--now", "2024-03-05 10:00:00"}, true},
        {{"--now", "2024-02-30 10:00:00"}, false},
        {{"--now", "5/3/2024"}, false},
        {{"--now"}, false},
        {{"--renderer", "software"}, true},
        {{"--renderer", "opengl"}, false},  // SDL_RENDER_DRIVER names SDL's drivers
        {{"--renderer"}, false},
    };
    for (const auto& c : cases) {
        auto r = ParseCommandLine(c.args);
        // The message prints just the last argument, so a failure of --frames ten is reported as
        // "ten".
        EXPECT_EQ(r.options.has_value(), c.ok) << c.args.back();
        if (!c.ok) {
            EXPECT_FALSE(r.error.empty());
        }
    }
}

TEST(CommandLine, ReadsSceneSizeAndScreenshots) {
    // A repeated --screenshot adds an entry instead of replacing the earlier one. The text before
    // the colon becomes the key and the rest the path, so 30:dir/b.png is stored as 30 and
    // dir/b.png.
    auto r = ParseCommandLine({"--scene", "Demo", "--size", "640x360", "--screenshot", "1:a.png", "--screenshot",
                               "30:dir/b.png"});
    // Ends the test when parsing failed, because the lines below dereference the optional.
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->scene, "Demo");
    EXPECT_EQ(r.options->width, 640);
    EXPECT_EQ(r.options->height, 360);
    EXPECT_EQ(r.options->screenshots, (std::map<int, std::string>{{1, "a.png"}, {30, "dir/b.png"}}));
    EXPECT_EQ(r.options->renderer, WindowOptions::Renderer::Auto);
    EXPECT_EQ(ParseCommandLine({"--renderer", "gpu"}).options->renderer, WindowOptions::Renderer::Gpu);
}

TEST(CommandLine, ReadsDebugGivesAndBananas) {
    // The frame comes last in these pairs: 30:150 means 30 bananas at frame 150, whereas
    // --screenshot puts the frame first.
    auto r = ParseCommandLine({"--level", "2", "--debug-give", "FlyingCarpet:120", "--debug-give", "Magnet:120",
                               "--debug-bananas", "30:150"});
    ASSERT_TRUE(r.options) << r.error;
    // Two gives for the same frame are both kept, in command-line order; the size is asserted
    // before indexing.
    ASSERT_EQ(r.options->debugGives.size(), 2u);
    EXPECT_EQ(r.options->debugGives[0].item, ItemType::FlyingCarpet);
    EXPECT_EQ(r.options->debugGives[0].frame, 120);
    EXPECT_EQ(r.options->debugGives[1].item, ItemType::Magnet);
    ASSERT_EQ(r.options->debugBananas.size(), 1u);
    EXPECT_EQ(r.options->debugBananas[0].count, 30);
    EXPECT_EQ(r.options->debugBananas[0].frame, 150);
}
