#pragma once
// The customers: six object templates under "Customers/" (three men, three women) of different
// builds, hair, hats and clothes, each with a CustomerController that dresses it at random from
// the palette's skins, hair colours, shirts and trousers, and the customer animator.

#include "engine/core/Engine.h"

namespace content {

void RegisterCustomerTemplates(engine::Engine& e);

}  // namespace content
