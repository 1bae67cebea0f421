#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

TEST(Log, WritesWholeLinesOnlyWhenEnabled) {
    std::vector<std::string> lines;
    engine::Log::SetSink([&](std::string_view line) { lines.emplace_back(line); });
    const bool was = engine::Log::Enabled();

    engine::Log::SetEnabled(false);
    engine::LogLine() << "hidden " << 1;
    engine::Log::SetEnabled(true);
    engine::LogLine() << "stage " << 3 << " loaded";

    engine::Log::SetEnabled(was);
    engine::Log::SetSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "stage 3 loaded");
}
