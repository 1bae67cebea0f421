/*
 * Checks that the null-guard macros log one line and leave the function at once, with or without a
 * return value. Touch and Twice are the guarded functions; each test opens a LogCapture first,
 * then reads what the guards logged.
 */
#include "util/FailNull.h"

#include <gtest/gtest.h>

#include <string>

#include "support/LogCapture.h"

namespace {

int gReached = 0;

// The offset must land on the guard inside Touch, because the log carries the guard's own line
// number; keep the two together when editing.
const int kTouchCheckLine = __LINE__ + 2;
void Touch(const int* required) {
    FAIL_NULL_MSG(required, "the counter");
    gReached += *required;
}

int Twice(const int* required) {
    FAIL_NULL_V_MSG(required, -1, "the number");
    return *required * 2;
}

TEST(FailNullTest, AMissingReferenceIsLoggedWithFileAndLineAndTheFunctionLeft) {
    LogCapture log;
    gReached = 0;
    const int one = 1;
    Touch(&one);
    EXPECT_EQ(gReached, 1);
    EXPECT_TRUE(log.Lines().empty());

    Touch(nullptr);
    // Still 1: the addition after the guard did not run.
    EXPECT_EQ(gReached, 1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("FailNullTest.cpp:" + std::to_string(kTouchCheckLine) +
                                  ": `required` is null: the counter"),
              std::string::npos)
        << log.Lines()[0];
}

TEST(FailNullTest, TheValueFormReturnsItsValue) {
    LogCapture log;
    const int three = 3;
    EXPECT_EQ(Twice(&three), 6);
    EXPECT_EQ(Twice(nullptr), -1);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(FailNullTest, PathsAreShownFromSrc) {
    LogCapture log;
    fail_null_detail::Report("/home/dev/tumblerden/src/play/X.cpp", 12, "x", "why");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "src/play/X.cpp:12: `x` is null: why");
}

}  // namespace
