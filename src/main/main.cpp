#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") != 0) {
            std::fprintf(stderr, "usage: tumblerden --headless\n");
            return 2;
        }
    }
    return 0;
}
