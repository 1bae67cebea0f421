#include "support/TestStartup.h"

#include <gtest/gtest.h>

namespace {

class TestStartup : public ::testing::Environment {
public:
    void SetUp() override { sdk::Install(TestStartupDesc()); }
};

[[maybe_unused]] const ::testing::Environment* const kTestStartup =
    ::testing::AddGlobalTestEnvironment(new TestStartup);

}  // namespace
