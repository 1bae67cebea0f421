/*
 * Counts a label's number towards a target by rewriting its text from a routine. The static
 * helpers settle the start value and find or add the runner on the label's object, and the runner
 * stops its earlier routine before it starts a new one. The routine waits equal times between
 * steps and also watches the real clock.
 */
#include "ui/TextExtentions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

void TextExtentions::NumberAnimation(engine::Label& label, float duration, int from, int to,
                                     std::string suffix) {
    // Equal ends would give zero steps in Count, and the wait would be divided by zero.
    if (from == to) return;
    auto* runner = label.Owner().GetComponent<NumberAnimationRunner>();
    if (runner == nullptr) runner = &label.Owner().AddComponent<NumberAnimationRunner>();
    runner->Run(label, duration, from, to, std::move(suffix));
}

void TextExtentions::NumberAnimation(engine::Label& label, float duration, int to,
                                     std::string suffix) {
    NumberAnimation(label, duration, ParseLabelNumber(label.Text()), to, std::move(suffix));
}

int TextExtentions::ParseLabelNumber(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // from_chars reads a minus sign but rejects a plus, so the plus is dropped here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be consumed, so "50%" gives 0, as does a number too large for an int.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
    return value;
}

void NumberAnimationRunner::Run(engine::Label& label, float duration, int from, int to,
                                std::string suffix) {
    StopAllRoutines();
    StartRoutine(
        Count(engine::Handle<engine::Label>(&label), duration, from, to, std::move(suffix)));
}

engine::Routine NumberAnimationRunner::Count(engine::Handle<engine::Label> label, float duration,
                                             int from, int to, std::string suffix) {
    // Widened before subtracting, since the distance between two ints can exceed an int.
    const long long diff = static_cast<long long>(to) - from;
    // The step is never 0: 0 to 120 goes by 2 in 60 steps, and 10 to 7 goes by -1 in 3.
    const long long add = std::llabs(diff) >= 50 ? diff / 50 : (diff > 0 ? 1 : -1);
    const long long steps = diff / add;
    const float waitTime = std::fabs(duration / static_cast<float>(steps));

    engine::Engine& engine = engine::Engine::Current();
    const double start = engine.Time().realtimeSinceStartup;
    long long current = from;
    auto shortOf = [&] { return diff > 0 ? current < to : current > to; };
    // When waits run longer than planned, the clock ends the loop early and the last write jumps
    // to the target.
    while (shortOf() && engine.Time().realtimeSinceStartup - start < duration) {
        // The label can be destroyed during a wait, so the handle is tested again before each
        // write.
        if (!label) co_return;
        label->SetText(std::to_string(current) + suffix);
        co_await engine::WaitSeconds{waitTime};
        current += add;
    }
    if (label) label->SetText(std::to_string(to) + suffix);
}
