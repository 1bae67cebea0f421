#include "shop/paxlib/GravityController.h"

namespace PaxLib {

void GravityController::OnFixedUpdate() {
    engine::Rigidbody* body = _mRigidbody.Get();
    if (body == nullptr) {
        // A body added after this component (as the treasure's is) is picked up here.
        body = GetComponent<engine::Rigidbody>();
        _mRigidbody = body;
    }
    if (body == nullptr || body->IsKinematic()) return;
    body->AddForce({0, -Force, 0}, engine::ForceMode::Acceleration);
}

}  // namespace PaxLib
