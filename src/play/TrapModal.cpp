#include "play/TrapModal.h"

void TrapModal::Show(PaxLib::AdManager::kRectangleLocation rectangleLocation) {
    Panel().SetActive(true);
    if (auto* ads = PaxLib::AdManager::Instance()) ads->ShowRectangle(rectangleLocation);
}

void TrapModal::Hide() {
    if (auto* ads = PaxLib::AdManager::Instance()) ads->HideRectangle();
    Panel().SetActive(false);
}
