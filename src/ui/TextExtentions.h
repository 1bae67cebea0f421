#pragma once
// Label count-ups: a label's number counts towards a target over a duration, in about 50 steps
// for a large difference and one by one for a small one, and always ends on the exact target.
// Coins on the clear screen and the header, and percentages on the gauge, count with it.
//
// The count runs as a routine of a small helper component on the label's own object, so that
// it stops when the label goes away. A new count on a label replaces the one still running
// there: two counts at once would race, and the one that finished last (not the newest) would
// leave its target in the label.

#include <string>
#include <string_view>

#include "engine/canvas/Label.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class TextExtentions {
public:
    TextExtentions() = delete;

    // Counts from `from` to `to` over `duration` seconds, showing each value followed by
    // `suffix`; does nothing at all (the text stays) when from equals to.
    static void NumberAnimation(engine::Label& label, float duration, int from, int to,
                                std::string suffix = {});
    // Counts from the number the label shows (0 when its text is no integer).
    static void NumberAnimation(engine::Label& label, float duration, int to,
                                std::string suffix = {});

    // The label's text read as a decimal integer (surrounding spaces and a sign allowed), or 0.
    static int ParseLabelNumber(std::string_view text);
};

// The component that carries a label's running count-up.
class NumberAnimationRunner : public engine::Component {
public:
    void Run(engine::Label& label, float duration, int from, int to, std::string suffix);

private:
    static engine::Routine Count(engine::Handle<engine::Label> label, float duration, int from,
                                 int to, std::string suffix);
};
