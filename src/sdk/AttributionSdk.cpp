/*
 * Looks up the installed attribution SDK afresh on every call.
 */
#include "sdk/AttributionSdk.h"

#include "sdk/StartupDesc.h"

namespace sdk {
AttributionSdk& Attribution() {
    return *InstalledServices().attribution;
}

}  // namespace sdk
