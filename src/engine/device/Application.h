#pragma once
// Facts about the running application.

#include <optional>

namespace engine {

class Application {
public:
    static bool IsDevelopmentBuild();
    static void SetDevelopmentBuildOverride(std::optional<bool>);
};

}  // namespace engine
