// A module for the loader's tests: serves "Sample.Object". Its start-up fails
// when CORVID_SAMPLE_STARTUP_FAILS is set, and it counts its start-ups and
// shut-downs in the files named by CORVID_SAMPLE_LOG, one line each.
#include "../sample_object.h"

#include "platform/automation/module_app.h"
#include "platform/automation/module_version.h"
#include "platform/automation/server_module.h"

#include <cstdio>
#include <cstdlib>

CORVID_MODULE_VERSION(3, 14, 15, 926)

namespace {

void note(const char* what) {
    if (const char* log = std::getenv("CORVID_SAMPLE_LOG")) {
        if (std::FILE* f = std::fopen(log, "a")) {
            std::fprintf(f, "%s\n", what);
            std::fclose(f);
        }
    }
}

class SampleApp : public plat::ModuleApp {
public:
    SampleApp() : ModuleApp("sample_module") {}
    bool initInstance() override {
        note("startup");
        return std::getenv("CORVID_SAMPLE_STARTUP_FAILS") == nullptr;
    }
    void exitInstance() override { note("shutdown"); }
};

class LockedSample : public plat::testing::SampleObject {
public:
    LockedSample();
    ~LockedSample() override;
};

plat::ServerModule& server() {
    static SampleApp app;
    static plat::ServerModule module(app);
    static const bool served = [] {
        module.addClass({"Sample.Object", *plat::ClassId::parse("{0A0B0C0D-1111-2222-3333-444455556666}"),
                         [] { return static_cast<plat::Dispatch*>(new LockedSample); }});
        return true;
    }();
    (void)served;
    return module;
}

LockedSample::LockedSample() { server().lock(); }
LockedSample::~LockedSample() { server().unlock(); }

}  // namespace

CORVID_EXPORT_SERVER_MODULE(server)
