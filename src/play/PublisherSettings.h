#pragma once
// Addresses of the publisher's web site that the game opens. The host is a placeholder until
// the publisher's own domain is chosen; change it here, in this one place.

inline constexpr const char* kPrivacyPolicyUrl = "https://example.com/privacy/en.php";
