#include "engine/device/HostDesc.h"

#include <utility>

namespace engine {
namespace {
HostDesc& Slot() {
    static HostDesc desc;
    return desc;
}
}  // namespace

void InstallHost(HostDesc desc) {
    while (desc.dataFolder.size() > 1 && desc.dataFolder.back() == '/') desc.dataFolder.pop_back();
    Slot() = std::move(desc);
}

const HostDesc& InstalledHost() {
    return Slot();
}

}  // namespace engine
