#pragma once
// Required references fail loudly. Where a missing object is a fault of the scene or of the code
// (not a case the game expects), the check logs what was missing with the file and line and
// leaves the function at once, in place of a silent `if (auto* x = h.Get())` that would hide it:
//
//   void PlayShopSceneDirector::OnCorrectAll() {
//       KeyController* key = _mKeyController.Get();
//       FAIL_NULL_MSG(key, "the customer's key");
//       key->CanOpen(true);
//       ...
//
// FAIL_NULL_MSG returns from a void function, FAIL_NULL_V_MSG returns `value`, and
// FAIL_NULL_CO_MSG ends a routine. Optional references keep their silent guards.

#include <string_view>

namespace fail_null_detail {
// Writes "file:line: `expression` is null: message" to the engine's log.
void Report(std::string_view file, int line, std::string_view expression, std::string_view message);
}  // namespace fail_null_detail

#define FAIL_NULL_MSG(ref, message)                                        \
    do {                                                                   \
        if ((ref) == nullptr) {                                            \
            ::fail_null_detail::Report(__FILE__, __LINE__, #ref, message); \
            return;                                                        \
        }                                                                  \
    } while (false)

#define FAIL_NULL_V_MSG(ref, value, message)                               \
    do {                                                                   \
        if ((ref) == nullptr) {                                            \
            ::fail_null_detail::Report(__FILE__, __LINE__, #ref, message); \
            return value;                                                  \
        }                                                                  \
    } while (false)

#define FAIL_NULL_CO_MSG(ref, message)                                     \
    do {                                                                   \
        if ((ref) == nullptr) {                                            \
            ::fail_null_detail::Report(__FILE__, __LINE__, #ref, message); \
            co_return;                                                     \
        }                                                                  \
    } while (false)
