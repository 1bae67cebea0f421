#pragma once
// Reads the "status" object of the status document (the cache file, or the default document
// when there is none) into a StatusData, with the domestic or the foreign set of values.
//
// The domestic values sit under their plain keys ("trap_timing"), the foreign ones under the
// same keys with "foreign_" in front; "review_url" is shared and never prefixed. The integers
// may be JSON numbers without a fraction or decimal strings (sign and surrounding spaces
// allowed). A key that is missing or holds anything else is read from the built-in default
// document instead (0 when that lacks it too), and said once per document on stderr, naming the
// key and never what it held: a server that sends part of a document, or a wrong type, tunes
// only what it sent.

#include <nlohmann/json.hpp>

#include "remote/StatusData.h"

class StatusDataReader {
public:
    StatusDataReader() = delete;

    // The foreign set when the device language is not Japanese or when `forceForign`.
    static StatusData ReadStatusData(bool forceForign);
    // Whether `status` is an object with at least one of the keys above (of either set) that
    // reads as what it should hold; a document without one tunes nothing.
    static bool HasReadableKey(const nlohmann::json& status);
    // Still the foreign set on a device that is not set to Japanese.
    static StatusData ReadStatusDataForceDomestic() { return ReadStatusData(false); }
    static StatusData ReadStatusDataForceForign() { return ReadStatusData(true); }
};
