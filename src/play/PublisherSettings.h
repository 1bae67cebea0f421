#pragma once
// Addresses of the publisher's web site that the game opens. The host is a placeholder until
// the publisher's own domain is chosen; change it here, in this one place.

inline constexpr const char* kPrivacyPolicyUrl = "https://example.com/privacy/en.php";
// The part of the privacy policy about advertising, linked from the title's consent line.
inline constexpr const char* kAdsConsentUrl = "https://example.com/privacy/en.php#ads";

// The store pages of the publisher's other games, shown as house ads on the title.
inline constexpr const char* kHouseAdLinks[] = {
    "https://example.com/apps/brass-and-bolts",
    "https://example.com/apps/key-garden",
    "https://example.com/apps/night-vault",
};
