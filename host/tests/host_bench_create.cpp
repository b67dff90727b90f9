// Helper of host_bench: a new program that creates "Marten.HostTarget" and
// ends, so that each run loads the module afresh. With --idle it ends at once:
// the same program's start and end without the module, the yardstick.
#include "platform/object_creation.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--idle") == 0) return 0;
    plat::AutomationSession session;
    auto object = plat::createObject("Marten.HostTarget");
    if (!object) {
        std::fprintf(stderr, "host_bench_create: %s\n", object.error().message.c_str());
        return 1;
    }
    return 0;
}
