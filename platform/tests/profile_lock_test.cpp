// Two processes updating one profile at once: each update must keep the
// other's, as when the build registers Marten and Plover in parallel.
#include "platform/config/profile.h"
#include "platform/automation/registry.h"

#include "temp_windows_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace plat {
namespace {

// Runs each job in a child process of its own, all released at the same
// moment, and waits for them; true when every child finished its job.
bool runTogether(const std::vector<std::function<bool()>>& jobs) {
    int gate[2];
    if (pipe(gate) != 0) return false;
    std::vector<pid_t> children;
    for (const auto& job : jobs) {
        pid_t pid = fork();
        if (pid == 0) {
            close(gate[1]);
            char go;
            // The parent closes its end to start everyone: read() then returns 0.
            while (read(gate[0], &go, 1) > 0) {}
            _exit(job() ? 0 : 1);
        }
        children.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);
    bool allDone = true;
    for (pid_t pid : children) {
        int status = 0;
        allDone = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && allDone;
    }
    return allDone;
}

class ProfileLockTest : public ::testing::Test {
protected:
    testing::TempWindowsDir dir;
};

TEST_F(ProfileLockTest, TwoProcessesWritingOneFileKeepEachOthersKeys) {
    constexpr int kKeys = 200;
    const std::string file = dir.file("shared.ini");
    auto writer = [&](std::string prefix) {
        return [=] {
            for (int i = 0; i < kKeys; ++i)
                if (!writeProfileString(file, "Settings", prefix + std::to_string(i), std::to_string(i)).ok())
                    return false;
            return true;
        };
    };
    ASSERT_TRUE(runTogether({writer("a"), writer("b")}));
    int kept = 0;
    for (const char* prefix : {"a", "b"})
        for (int i = 0; i < kKeys; ++i)
            kept += getProfileInt(file, "Settings", prefix + std::to_string(i), -1) == i;
    EXPECT_EQ(kept, 2 * kKeys);
}

TEST_F(ProfileLockTest, TwoRegistrationsAtOnceBothLand) {
    constexpr int kClasses = 40;
    testing::ScopedEnv registry("CORVID_REGISTRY", dir.file("registry.ini").c_str());
    auto registrar = [](std::string module, char tag) {
        return [=] {
            for (int i = 0; i < kClasses; ++i) {
                ClassRegistration entry{module + ".Target" + std::to_string(i),
                                        *ClassId::parse("{5E0B7C31-8A2D-4F6E-9B13-7D4C2A9E1F" +
                                                        std::string(1, tag) + std::to_string(i % 10) + "}"),
                                        "/lib/" + module + ".so"};
                if (!registerClass(entry).ok()) return false;
            }
            return true;
        };
    };
    ASSERT_TRUE(runTogether({registrar("Marten", '6'), registrar("Plover", '7')}));
    for (const char* module : {"Marten", "Plover"})
        for (int i = 0; i < kClasses; ++i) {
            auto found = findByProgId(std::string(module) + ".Target" + std::to_string(i));
            ASSERT_TRUE(found) << module << " " << i;
            EXPECT_EQ(found->modulePath, std::string("/lib/") + module + ".so");
        }
}

}  // namespace
}  // namespace plat
