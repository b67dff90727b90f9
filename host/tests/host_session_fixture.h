// The engine on a workstation with the sample site data: host.mdb in the
// product directory, a scripted host as the comm transport, a recording
// passbook printer, and a headless desktop driven by a UI script.
#pragma once

#include "comm_driver.h"
#include "host_callbacks.h"
#include "login_settings.h"
#include "native_host.h"
#include "passbook_driver.h"
#include "scripted_host.h"
#include "test_workstation.h"

#include "platform/ui/message_box.h"
#include "platform/config/profile.h"
#include "scripted_desktop.h"
#include "support/product_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace marten::testing {

class HostSession : public plat::testing::ScriptedDesktopTest {
protected:
    HostSession() {
        (void)Workstation();
        setenv("CORVID_SECRET_KEY", (Workstation().windowsDir + "/secret.key").c_str(), 1);
        std::filesystem::copy_file(CORVID_SAMPLE_HOST_DB, support::HostDbPath(),
                                   std::filesystem::copy_options::overwrite_existing);
        WriteSetting("Corvid.ini", "Simulation", "0");
        SaveLogin("teller1", "s3cret-pw", "ailed login^ogin incorrect");
        comm.Attach(hostObject);
        printer.Attach(printerObject);
    }
    ~HostSession() override {
        RemoveFile(support::HostDbPath());
        WriteSetting("Corvid.ini", "Simulation", "0");
        for (const char* key : {"HostID", "Pwd", "HostLoginErrMsg"})
            (void)plat::deleteProfileKey("Corvid.ini", "Settings", key);
        plat::setMessageBoxHandler({});
    }

    static void SaveLogin(const std::string& user, const std::string& password, const std::string& errors) {
        HostLoginData data;
        data.userId = user;
        data.password = password;
        data.errorMessages = errors;
        ASSERT_TRUE(WriteLoginData(data));
    }

    // The engine, built and loaded as the module's start-up leaves it.
    CNativeHost& Engine() {
        if (!engine) {
            engine = std::make_unique<CNativeHost>(&comm, &callbacks, &printer);
            engine->LoadHostDatabase();
            host.legends.clear();
        }
        return *engine;
    }

    // A host that lets teller1 log in with its password.
    void LogsIn() {
        host.reads.push_back({"login: "});
        host.reads.push_back({"Password: "});
        host.reads.push_back({"hostsim ready~E"});
    }

    // On-line (logged in the first time), nothing sent yet, and a transaction
    // of the sample site data's command ("01025" a deposit, "01026" a
    // withdrawal) on the account in the record.
    void EnterTransaction(const char* command, const char* account) {
        if (!online) {
            LogsIn();
            ASSERT_EQ(Engine().Open(), 0);
            online = true;
        }
        host.sent.clear();
        TranRecord& rec = Engine().Record();
        std::memcpy(rec.szCommandID, command, 5);
        rec.szCommandID[5] = '\0';
        std::memcpy(rec.szAccount, account, 16);
    }
    bool online = false;

    // As a new session begins: no engine yet (so not on-line), a host that has
    // seen nothing, and the message boxes recorded afresh.
    void StartAgain() {
        engine.reset();
        online = false;
        host.Reset();
        boxes.clear();
        RecordBoxes();
    }

    std::vector<plat::MessageBoxRequest> boxes;
    void RecordBoxes() {
        plat::setMessageBoxHandler([this](const plat::MessageBoxRequest& r) {
            boxes.push_back(r);
            return plat::defaultAnswer(r);
        });
    }

    plat::DispatchPtr hostObject{new ScriptedHost};
    ScriptedHost& host = static_cast<ScriptedHost&>(*hostObject);
    plat::DispatchPtr printerObject{new RecordingPrinter};
    RecordingPrinter& printed = static_cast<RecordingPrinter&>(*printerObject);
    CommDriver comm;
    PassbookDriver printer;
    CallbackTable callbacks;
    std::unique_ptr<CNativeHost> engine;
};

}  // namespace marten::testing
