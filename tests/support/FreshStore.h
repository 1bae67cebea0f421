#pragma once
// A test fixture that starts and ends with an empty stored-settings store.

#include <gtest/gtest.h>

#include "engine/storage/Prefs.h"

class FreshStore : public ::testing::Test {
protected:
    void SetUp() override { Store().DeleteAll(); }
    void TearDown() override { Store().DeleteAll(); }

    static engine::Prefs& Store() { return engine::Prefs::Global(); }
};
