// Marten's application object: what the module keeps for its whole life.
//
// It holds the drivers of the comm transport and the passbook printer
// component, the callback table the teller application fills, the simulation
// switch read at start-up, the profile name it switched away from, the
// module's bitmap resources, and the start-up picture with its palette.
// Constructing it (first of the module's parts, see host_module_root.h)
// records it as the module's application object, clears the callback table
// and runs the configuration search, so that the engine, built next, finds
// its settings.
#pragma once

#include "comm_driver.h"
#include "host_callbacks.h"
#include "passbook_driver.h"

#include "hostui/dib.h"
#include "platform/automation/module_app.h"
#include "platform/automation/module_resources.h"
#include "platform/paint/palette.h"

#include <cstdint>
#include <string>

namespace marten {

class COfflineHost;

class CHostModuleApp : public plat::ModuleApp {
public:
    CHostModuleApp();
    ~CHostModuleApp() override;

    // The engine whose host database start-up loads; set once the engine is
    // built, before the loader can start the module.
    void SetEngine(COfflineHost& engine) { pEngine = &engine; }

    // Loads the start-up picture, binds the comm transport and the passbook
    // printer, switches the profile
    // to the teller application's file, reads the simulation switch and
    // loads the host database. A server that cannot be bound refuses the
    // start-up, so the module does not load.
    bool initInstance() override;
    // The two halves of the start-up: binding the servers (false when one
    // cannot be bound, after its message), then the rest. A test workstation
    // that plays the teller application's process without the servers runs
    // the second alone.
    bool BindServers();
    // The first step: bitmap resource 144 into the shared bitmap and its
    // colours into the palette; false, after a warning, when either fails.
    bool LoadStartupBitmap();
    // A palette of the image's colour table; false when it has none.
    static bool CreatePaletteFromDIB(const hostui::CDIB& dib, plat::Palette& palette);
    void StartEngine();
    void exitInstance() override;

    CommDriver& CommTransport() { return commDriver; }
    PassbookDriver& Passbook() { return passbookDriver; }
    CallbackTable& Callbacks() { return callbacks; }
    bool Simulation() const { return bSimulation; }
    const hostui::CDIB& Bitmap() const { return dib; }
    const plat::Palette& BitmapPalette() const { return palette; }

private:
    // Registered first, so that the resources are there for the bitmap and
    // gone only when the module is.
    plat::ModuleResources resources;
    hostui::CDIB dib;
    plat::Palette palette;
    CommDriver commDriver;
    PassbookDriver passbookDriver;
    CallbackTable callbacks;
    COfflineHost* pEngine = nullptr;
    bool bSimulation = false;
    std::uint32_t dwPassbookRegister = 0;
    std::string savedProfileName;
};

}  // namespace marten
