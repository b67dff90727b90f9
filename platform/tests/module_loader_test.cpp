/*
 * Registers the sample module under a class, creates objects from it and checks when the module is
 * started, kept, shut down or refused. Each test has its own temporary directory, holding the
 * registry file and a log to which the module adds a line at each start-up and shut-down. The
 * module runs in the same process and finds the log through an environment variable, so the log's
 * text shows the order of events. A test registers the class before it creates an object.
 */
#include "platform/automation/object_creation.h"

#include "platform/automation/dispatch.h"
#include "platform/automation/registry.h"
#include "temp_windows_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace plat {
namespace {

class ModuleLoaderTest : public ::testing::Test {
protected:
    ModuleLoaderTest()
        : registry(testing::makeTempDirectory()),
          registryEnv("CORVID_REGISTRY", (registry + "/registry.ini").c_str()),
          logEnv("CORVID_SAMPLE_LOG", (registry + "/sample.log").c_str()) {}

    ~ModuleLoaderTest() override {
        // Comes before the directory is removed, because a module that shuts down still writes to
        // its log there.
        unloadAllModules();
        std::filesystem::remove_all(registry);
    }

    void registerSample() {
        // A failed assertion leaves only this helper; the calling test goes on.
        Result<void> r = registerClass({"Sample.Object", kSample, CORVID_SAMPLE_MODULE});
        ASSERT_TRUE(r) << r.error().message;
    }

    std::string log() const {
        std::ifstream in(registry + "/sample.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    const ClassId kSample = *ClassId::parse("{0A0B0C0D-1111-2222-3333-444455556666}");
    // Must stay declared before the two environment settings: members are initialised in order of
    // declaration, and both build their paths from it.
    std::string registry;
    testing::ScopedEnv registryEnv;
    testing::ScopedEnv logEnv;
};

TEST_F(ModuleLoaderTest, TheRegistryMapsProgIdClassIdAndModule) {
    registerSample();
    // The name is found whatever its case, though it was registered with capitals.
    auto byName = findByProgId("sample.object");
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->classId, kSample);
    EXPECT_EQ(byName->modulePath, CORVID_SAMPLE_MODULE);
    auto byId = findByClassId(kSample);
    ASSERT_TRUE(byId);
    EXPECT_EQ(byId->progId, "Sample.Object");
    ASSERT_TRUE(unregisterClass("Sample.Object"));
    EXPECT_FALSE(findByProgId("Sample.Object"));
}

TEST_F(ModuleLoaderTest, CreatesAnObjectAndStartsItsModuleOnce) {
    registerSample();
    auto first = createObject("Sample.Object");
    ASSERT_TRUE(first) << first.error().message;
    // Created by class identifier this time; it must share the module already started, so the log
    // has one start-up for two objects.
    auto second = createObject(kSample);
    ASSERT_TRUE(second);
    Variant result;
    ASSERT_EQ(invokeByName(*first.value(), "Name", InvokeKind::Method, {}, &result), Status::Ok);
    EXPECT_EQ(result.get<AutoString>()->toAnsi(), "sample");
    EXPECT_EQ(log(), "startup\n");
}

TEST_F(ModuleLoaderTest, AModuleStaysWhileItsObjectsLive) {
    registerSample();
    auto object = createObject("Sample.Object");
    ASSERT_TRUE(object);
    // The object is still held, so this must leave the module alone. Once the object is released
    // below, the same call shuts it down.
    freeUnusedModules();
    EXPECT_EQ(log(), "startup\n");
    object.value().reset();
    freeUnusedModules();
    EXPECT_EQ(log(), "startup\nshutdown\n");
}

TEST_F(ModuleLoaderTest, AFailedStartUpUnloadsTheModuleAndFailsTheCreation) {
    registerSample();
    {
        testing::ScopedEnv fail("CORVID_SAMPLE_STARTUP_FAILS", "1");
        auto object = createObject("Sample.Object");
        ASSERT_FALSE(object);
        EXPECT_TRUE(object.error().is(Status::InitFailed)) << object.error().message;
    }
    // Unloaded, so the next creation loads and starts it afresh.
    auto object = createObject("Sample.Object");
    ASSERT_TRUE(object) << object.error().message;
    // Two start-ups and no shut-down: a module whose start-up failed is unloaded without its exit
    // step.
    EXPECT_EQ(log(), "startup\nstartup\n");
}

TEST_F(ModuleLoaderTest, ErrorsNameWhatIsMissing) {
    auto unknown = createObject("No.Such.Class");
    ASSERT_FALSE(unknown);
    EXPECT_TRUE(unknown.error().is(Status::ClassNotRegistered)) << unknown.error().message;
    EXPECT_NE(unknown.error().message.find("No.Such.Class"), std::string::npos);

    // Registration does not look for the file; the missing module shows when an object is created.
    ASSERT_TRUE(registerClass({"Broken.Object", kSample, registry + "/missing.so"}));
    auto broken = createObject("Broken.Object");
    ASSERT_FALSE(broken);
    EXPECT_TRUE(broken.error().is(Status::ModuleNotFound)) << broken.error().message;
    EXPECT_NE(broken.error().message.find("missing.so"), std::string::npos);
}

}  // namespace
}  // namespace plat
