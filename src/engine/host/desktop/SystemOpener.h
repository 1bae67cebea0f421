#pragma once
// Opening an address on the Linux desktop.

#include <string>

namespace engine {

// Starts the desktop's opener (`opener`, found on PATH) with the address as its single argument,
// never through a shell, and reaps it when it ends. Only http and https addresses are passed on:
// anything else could make the opener run a local file. False (logged) when refused or when the
// opener could not start.
bool OpenUrlWithSystemOpener(const std::string& url, const std::string& opener = "xdg-open");

}  // namespace engine
