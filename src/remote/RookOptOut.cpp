/*
 * Treats a missing flag, or one stored as text, as no opt-out.
 */
#include "remote/RookOptOut.h"

#include "engine/storage/Prefs.h"

bool RookOptOut::NeedOptOut() {
    const engine::Prefs& prefs = engine::Prefs::Global();
    return !prefs.IsString(OptOutKey) && prefs.GetInt(OptOutKey, 0) == 1;
}
