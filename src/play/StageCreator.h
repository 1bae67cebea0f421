#pragma once
// Turns a stage number into its stage description.
//
// The difficulty comes from two fixed sets of tables. Stages 1 to 20 each have their own entry
// for the number of customers, pins per lock and parts per key. From stage 21 on a second set of
// 85 entries repeats without end (stage 106 is built like stage 21); it has no key-part table:
// each key gets 4 to 7 parts more than its lock has pins, drawn per customer from the engine's
// random source. Within one stage every lock has the same number of pins. Development builds
// play one fixed stage instead: 2 customers, 4 pins, 8 key parts.
//
// Stateless: every call of Create builds a new description.

#include <array>

#include "engine/core/Component.h"
#include "play/StageData.h"

class StageCreator : public engine::Component {
public:
    // Stage numbers start at 1; anything below counts as stage 1.
    StageData Create(int stageNo) const;

    // ---- tables ----

    static constexpr std::array<int, 20> FirstCustomerCounts = {1, 1, 1, 2, 1, 1, 2, 2, 2, 3,
                                                                1, 2, 2, 2, 3, 2, 1, 3, 1, 2};
    static constexpr std::array<int, 20> FirstPinCounts = {1, 2, 3, 3, 4, 4, 4, 5, 5,  5,
                                                           6, 6, 7, 7, 8, 8, 9, 9, 10, 10};
    static constexpr std::array<int, 20> FirstKeyPartCounts = {
        6, 6, 6, 7, 6, 8, 10, 7, 9, 11, 8, 10, 9, 11, 10, 12, 11, 13, 12, 15};

    static constexpr std::array<int, 85> SecondCustomerCounts = {
        2, 3, 1, 3, 2, 1, 3, 2, 1, 1, 2, 2, 1, 3, 3, 2, 2, 2, 3, 1, 3, 2, 1, 3, 2, 1, 1, 2, 2,
        1, 3, 3, 2, 2, 2, 3, 1, 3, 2, 1, 3, 2, 1, 1, 2, 2, 1, 3, 3, 2, 2, 2, 3, 1, 3, 2, 1, 3,
        2, 1, 1, 2, 2, 1, 3, 3, 2, 2, 2, 3, 1, 3, 2, 1, 3, 2, 1, 1, 2, 2, 1, 3, 3, 2, 2};
    static constexpr std::array<int, 85> SecondPinCounts = {
        10, 4, 9, 7, 5, 7, 4,  4, 9, 6, 5, 7, 8, 6, 6,  5, 8, 4, 8, 9, 9, 5, 10, 5, 6, 7,  5, 7, 4,
        6,  8, 4, 6, 7, 4, 10, 4, 6, 4, 6, 6, 7, 9, 7,  9, 8, 7, 8, 5, 5, 5, 6,  8, 7, 10, 8, 9, 5,
        6,  9, 4, 7, 7, 5, 4,  4, 5, 6, 5, 4, 4, 8, 10, 9, 7, 7, 6, 6, 5, 8, 5,  6, 7, 4,  9};

    // Extra key parts over the pin count in the second set: drawn from [min, max).
    static constexpr int ExtraKeyPartsMin = 4;
    static constexpr int ExtraKeyPartsMaxExclusive = 8;

    // The fixed stage of development builds.
    static constexpr int DevelopmentCustomerCount = 2;
    static constexpr int DevelopmentPinCount = 4;
    static constexpr int DevelopmentKeyPartCount = 8;
};
