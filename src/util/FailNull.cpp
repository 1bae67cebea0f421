#include "util/FailNull.h"

#include "engine/core/Log.h"

namespace fail_null_detail {

void Report(std::string_view file, int line, std::string_view expression,
            std::string_view message) {
    // The path below src/ is enough to find the line, and the same on every machine.
    if (const size_t src = file.rfind("src/"); src != std::string_view::npos)
        file.remove_prefix(src);
    engine::LogLine() << file << ":" << line << ": `" << expression << "` is null: " << message;
}

}  // namespace fail_null_detail
