#include "engine/audio/VoiceMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<engine::VoiceId> Ids(const engine::VoiceMap<int>& m) {
    std::vector<engine::VoiceId> ids;
    for (const auto& [id, v] : m) ids.push_back(id);
    return ids;
}

// The voice table reads as a std::map: ids in increasing order whatever the order they came in,
// one entry per id, lookups and removals by id, and removal while walking.
TEST(VoiceMapTest, KeepsIdOrderAndOneEntryPerId) {
    engine::VoiceMap<int> m(4);
    m[5] = 50;
    m[9] = 90;
    m[2] = 20;  // an id below the others goes to its place
    m[9] = 91;  // an id already there is the same entry
    EXPECT_EQ(Ids(m), (std::vector<engine::VoiceId>{2, 5, 9}));
    EXPECT_EQ(m.find(9)->second, 91);
    EXPECT_EQ(m.find(7), m.end());
    EXPECT_EQ(m.count(5), 1u);
    EXPECT_EQ(m.erase(5), 1u);
    EXPECT_EQ(m.erase(5), 0u);
    m[12] = 120;
    for (auto it = m.begin(); it != m.end();) it = it->second == 91 ? m.erase(it) : ++it;
    EXPECT_EQ(Ids(m), (std::vector<engine::VoiceId>{2, 12}));
    EXPECT_EQ(m.EraseIf([](const auto& v) { return v.first == 2; }), 1u);
    EXPECT_EQ(Ids(m), (std::vector<engine::VoiceId>{12}));
    m.clear();
    EXPECT_TRUE(m.empty());
}

}  // namespace
