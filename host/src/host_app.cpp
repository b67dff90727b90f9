#include "host_app.h"

#include "marten_resources.h"
#include "marten_strings.h"
#include "module_binding.h"
#include "offline_host.h"

#include "platform/ui/message_box.h"

#include "platform/automation/running_objects.h"
#include "support/module_app_access.h"
#include "support/product_path.h"

namespace marten {

CHostModuleApp::CHostModuleApp() : plat::ModuleApp("Marten"), resources("Marten", MartenBitmaps()) {
    support::setModuleApp(this);
    callbacks.Clear();
    support::FindProductPath();
}

CHostModuleApp::~CHostModuleApp() {
    support::setModuleApp(nullptr);
}

bool CHostModuleApp::initInstance() {
    if (!LoadStartupBitmap()) return false;
    if (!BindServers()) return false;
    StartEngine();
    return true;
}

bool CHostModuleApp::LoadStartupBitmap() {
    if (!dib.LoadResource(name(), kStartupBitmap) || !CreatePaletteFromDIB(dib, palette)) {
        plat::messageBox({"The start-up picture (bitmap 144) could not be loaded.  Please contact your service vendor.",
                          "Marten", plat::MessageIcon::Warning});
        return false;
    }
    return true;
}

bool CHostModuleApp::CreatePaletteFromDIB(const hostui::CDIB& image, plat::Palette& target) {
    const auto logical = hostui::PaletteOf(image);
    return logical && target.createPalette(*logical);
}

bool CHostModuleApp::BindServers() {
    auto comm = BindServer("Plover.CommTarget", {kCommNotFound, kCommNotAnswering, kCommNotLoaded});
    if (!comm) return false;
    commDriver.Attach(std::move(comm->object));

    auto passbook =
        BindServer("SiskinSvr.PassbookTarget", {kPassbookNotFound, kPassbookNotAnswering, kPassbookNotLoaded});
    if (!passbook) {
        // A start-up that fails is not shut down: nothing bound may outlive it.
        commDriver.Release();
        return false;
    }
    if (passbook->created) {
        // Offered to the process, so that another module prints on the same
        // printer; weakly, so that the printer goes when its last user does.
        auto registered =
            plat::registerActiveObject(passbook->classId, passbook->object.get(), plat::Registration::Weak);
        if (registered) dwPassbookRegister = registered.value();
        else plat::messageBox({"Error initializing passbook printer!", "Marten"});
    }
    passbookDriver.Attach(std::move(passbook->object));
    return true;
}

void CHostModuleApp::StartEngine() {
    // Every profile read and write of the module from here on goes to the
    // teller application's configuration file.
    savedProfileName = profileName();
    setProfileName("Corvid.ini");
    bSimulation = getProfileInt("Settings", "Simulation", 0) != 0;
    if (pEngine) pEngine->LoadHostDatabase();
}

void CHostModuleApp::exitInstance() {
    setProfileName(savedProfileName);
    commDriver.Release();
    passbookDriver.Release();
    if (dwPassbookRegister != 0) {
        (void)plat::revokeActiveObject(dwPassbookRegister);
        dwPassbookRegister = 0;
    }
}

}  // namespace marten
