#include <gtest/gtest.h>

#include "app/CommandLine.h"

TEST(CommandLine, RejectsUnknownAndMalformedOptions) {
    struct Case { std::vector<std::string> args; bool ok; };
    const Case cases[] = {
        {{"--headless", "--frames", "10", "--seed", "7"}, true},
        {{"--frames"}, false},
        {{"--frames", "ten"}, false},
        {{"--frames", "-3"}, false},
        {{"--seed", "1x"}, false},
        {{"--data-dir"}, false},
        {{"--bogus"}, false},
    };
    for (const auto& c : cases) {
        auto r = ParseCommandLine(c.args);
        EXPECT_EQ(r.options.has_value(), c.ok) << c.args.back();
        if (!c.ok) EXPECT_FALSE(r.error.empty());
    }
}
