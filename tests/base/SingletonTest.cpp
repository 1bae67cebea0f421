#include "base/Singleton.h"

#include <gtest/gtest.h>

#include "engine/host/headless/HeadlessHost.h"

namespace {

class CoinCounter : public PaxLib::Singleton<CoinCounter> {
public:
    int coins = 0;
};

TEST(Singleton, CreatedOnFirstUseAndKeptAcrossSceneLoads) {
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    e.RegisterScene("Next", [](engine::Engine&) {});
    CoinCounter& c = CoinCounter::Instance();
    EXPECT_EQ(c.Owner().Name(), "CoinCounter");
    c.coins = 5;
    e.LoadScene("Next");
    host.RunFrame();
    EXPECT_EQ(&CoinCounter::Instance(), &c);
    EXPECT_EQ(CoinCounter::Instance().coins, 5);
}

TEST(Singleton, AdoptsAnInstanceAlreadyInTheScene) {
    engine::HeadlessHost host;
    auto& placed = host.GetEngine().CreateObject("placed").AddComponent<CoinCounter>();
    EXPECT_EQ(&CoinCounter::Instance(), &placed);
    EXPECT_TRUE(placed.Owner().SurvivesSceneLoad());
    const uint64_t placedId = placed.InstanceId();
    host.GetEngine().Destroy(placed.Owner());
    host.RunFrame();
    EXPECT_TRUE(CoinCounter::applicationIsQuitting);
    EXPECT_NE(CoinCounter::Instance().InstanceId(), placedId);  // a fresh one once it is gone
}

}  // namespace
