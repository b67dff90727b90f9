// Helper of host_bench: a new program that creates "Marten.HostTarget" and
// ends, so that each run loads the module afresh: Marten, the two servers it
// binds (Plover and the passbook printer) and its host database. A message
// box (a server or host.mdb not found) fails the run. With --idle it ends at
// once: the same program's start and end without the module, the yardstick.
#include "platform/ui/message_box.h"
#include "platform/automation/object_creation.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--idle") == 0) return 0;
    bool complained = false;
    plat::setMessageBoxHandler([&](const plat::MessageBoxRequest& box) {
        std::fprintf(stderr, "host_bench_create: %s\n", box.text.c_str());
        complained = true;
        return plat::MessageResult::Ok;
    });
    plat::AutomationSession session;
    auto object = plat::createObject("Marten.HostTarget");
    if (!object) {
        std::fprintf(stderr, "host_bench_create: %s\n", object.error().message.c_str());
        return 1;
    }
    return complained ? 1 : 0;
}
