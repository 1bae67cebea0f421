#pragma once
// The audio backend of the desktop and web hosts: OpenAL (OpenAL Soft on Linux, Emscripten's
// Web Audio implementation in the browser). Each clip becomes one OpenAL buffer, created on its
// first play and freed once the clip is gone; voices come from a fixed pool of sources.

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Opens the default sound device. Returns nullptr (and sets `error`) when there is none, so the
// host can keep the silent backend.
std::unique_ptr<AudioBackend> CreateOpenAlBackend(std::string* error);

// The web page may start audio only after a user gesture; the web host calls this from its first
// touch or click. Elsewhere it does nothing.
void ResumeOpenAlAfterUserGesture();

}  // namespace engine
