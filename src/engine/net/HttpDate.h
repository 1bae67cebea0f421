#pragma once
// Reading the dates of HTTP headers ("Date", "Last-Modified"): the preferred form
// "Sun, 06 Nov 1994 08:49:37 GMT" and the two obsolete forms that servers may still send,
// "Sunday, 06-Nov-94 08:49:37 GMT" and "Sun Nov  6 08:49:37 1994". All three are universal time.

#include <optional>
#include <string_view>

#include "engine/core/DateTime.h"

namespace engine {

// The instant as a universal date-time; nothing for text in none of the three forms or naming a
// day that does not exist. The weekday is not checked against the date.
std::optional<DateTime> ParseHttpDate(std::string_view text);

}  // namespace engine
