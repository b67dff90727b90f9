/*
 * Checks how host login data travels between memory and a profile through ReadLoginData and
 * WriteLoginData, with the password sealed on disk. Each test works in its own temporary
 * directory, and CORVID_SECRET_KEY points the sealing at a key file there. The tests store
 * settings directly or through WriteLoginData, then compare the data read back, the stored values
 * and the raw text of the file. The variable belongs to the whole process, so the fixture puts its
 * former value back when a test ends.
 */
#include "login_settings.h"

#include "platform/automation/module_app.h"
#include "platform/config/profile.h"
#include "platform/config/secret_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace marten {
namespace {

constexpr const char* kPassword = "Tr0ub4dor&3";

// A profile and a key file of the test's own.
class LoginSettingsTest : public ::testing::Test {
protected:
    LoginSettingsTest() : app_("LoginTest") {
        // mkdtemp writes the finished name over the X's in this buffer, so dir_ can be taken from
        // it only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "login-settings-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        profile_ = dir_ + "/Corvid.ini";
        app_.setProfileName(profile_);
        // Copied before useKey replaces the variable, because the pointer from getenv need not
        // survive a setenv. An unset variable and an empty one both leave oldKey_ empty, and the
        // destructor unsets the variable for either.
        if (const char* old = std::getenv("CORVID_SECRET_KEY")) oldKey_ = old;
        useKey(dir_ + "/secret.key");
    }
    ~LoginSettingsTest() override {
        if (oldKey_.empty()) unsetenv("CORVID_SECRET_KEY");
        else setenv("CORVID_SECRET_KEY", oldKey_.c_str(), 1);
        // The overload with an error code keeps a failed clean-up from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    void useKey(const std::string& path) { setenv("CORVID_SECRET_KEY", path.c_str(), 1); }
    // ASSERT_TRUE returns from this helper only: after a failed write the test counts as failed,
    // but its body runs on.
    void set(const char* key, const std::string& value) {
        ASSERT_TRUE(plat::writeProfileString(profile_, "Settings", key, value));
    }
    // The default tells a key that is missing from one that is stored empty.
    std::string stored(const char* key) { return plat::getProfileString(profile_, "Settings", key, "<none>"); }
    std::string fileText() {
        std::ifstream in(profile_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    plat::ModuleApp app_;
    std::string dir_, profile_, oldKey_;
};

TEST_F(LoginSettingsTest, MissingSettingsReadAsTheirDefaults) {
    HostLoginData data = ReadLoginData(&app_);
    EXPECT_EQ(data.userId, "");
    EXPECT_EQ(data.password, "");
    EXPECT_EQ(data.errorMessages, "ailed login^ogin incorrect");
    EXPECT_EQ(data.passwordNote, "");
    EXPECT_FALSE(data.complete());
}

TEST_F(LoginSettingsTest, SavedDataReadBackAndTheFileNeverHoldsThePassword) {
    HostLoginData data;
    data.userId = "teller7";
    data.password = kPassword;
    data.errorMessages = "denied^ogin incorrect";
    auto written = WriteLoginData(data, &app_);
    ASSERT_TRUE(written) << written.error().message;

    // Searches the whole file, so the password would be found under any key, not just under Pwd.
    EXPECT_EQ(fileText().find(kPassword), std::string::npos) << fileText();
    EXPECT_TRUE(plat::isSealed(stored("Pwd")));
    EXPECT_EQ(stored("HostID"), "teller7");
    EXPECT_EQ(stored("HostLoginErrMsg"), "denied^ogin incorrect");

    HostLoginData back = ReadLoginData(&app_);
    EXPECT_EQ(back.userId, "teller7");
    EXPECT_EQ(back.password, kPassword);
    EXPECT_EQ(back.errorMessages, "denied^ogin incorrect");
    EXPECT_TRUE(back.complete());
}

TEST_F(LoginSettingsTest, APlainPasswordIsAcceptedAndSealedInItsPlace) {
    set("HostID", "teller7");
    set("Pwd", kPassword);
    // This read also writes: it replaces the plain Pwd with a sealed one, which the checks on the
    // stored value and the file text rely on.
    HostLoginData data = ReadLoginData(&app_);
    EXPECT_EQ(data.password, kPassword);
    EXPECT_EQ(data.passwordNote, "");
    EXPECT_TRUE(plat::isSealed(stored("Pwd")));
    EXPECT_EQ(fileText().find(kPassword), std::string::npos) << fileText();
    EXPECT_EQ(ReadLoginData(&app_).password, kPassword) << "the sealed value opens to the same password";

    // Saved again, it stays sealed (under a fresh nonce).
    const std::string before = stored("Pwd");
    ASSERT_TRUE(WriteLoginData(data, &app_));
    EXPECT_TRUE(plat::isSealed(stored("Pwd")));
    EXPECT_NE(stored("Pwd"), before);
    EXPECT_EQ(fileText().find(kPassword), std::string::npos);
}

TEST_F(LoginSettingsTest, APasswordThatDoesNotOpenReadsAsNoneAndSaysWhyWithoutIt) {
    HostLoginData data;
    data.userId = "teller7";
    data.password = kPassword;
    data.errorMessages = "x";
    ASSERT_TRUE(WriteLoginData(data, &app_));
    const std::string sealed = stored("Pwd");

    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    // Sealing a throwaway value under other.key makes a working key there, so the first case meets
    // a wrong key and the second none at all.
    const std::vector<Case> cases = {
        {"another user's key", [&] { useKey(dir_ + "/other.key"); ASSERT_TRUE(plat::sealSecret("k")); }},
        {"no key file", [&] { useKey(dir_ + "/missing.key"); }},
        {"damaged value", [&] { set("Pwd", sealed.substr(0, sealed.size() - 8)); }},
        {"key file others can read", [&] { ::chmod((dir_ + "/secret.key").c_str(), 0644); }},
    };
    for (const Case& c : cases) {
        // Value, key path and file mode are all put back before each case, so that a read fails
        // for that case's reason alone.
        SCOPED_TRACE(c.name);
        set("Pwd", sealed);
        useKey(dir_ + "/secret.key");
        ::chmod((dir_ + "/secret.key").c_str(), 0600);
        c.spoil();
        // Taken after the spoiling, because the damaged case changes Pwd itself; what must stay
        // untouched is the shortened value.
        const std::string before = stored("Pwd");
        HostLoginData read = ReadLoginData(&app_);
        EXPECT_EQ(read.password, "");
        EXPECT_EQ(read.userId, "teller7");
        EXPECT_FALSE(read.complete()) << "the login data dialog asks again";
        EXPECT_NE(read.passwordNote.find("asked for again"), std::string::npos) << read.passwordNote;
        EXPECT_EQ(read.passwordNote.find(kPassword), std::string::npos);
        EXPECT_EQ(stored("Pwd"), before) << "the stored value is left for its owner";
    }
}

TEST_F(LoginSettingsTest, WhenThePasswordCannotBeSealedNothingIsWritten) {
    set("HostID", "old");
    useKey(dir_);   // a directory: no key can be read or made there
    HostLoginData data;
    data.userId = "teller7";
    data.password = kPassword;
    data.errorMessages = "x";
    auto written = WriteLoginData(data, &app_);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().message.find(kPassword), std::string::npos);
    // The old ID still in place shows that a failed sealing stops the other settings too, not just
    // the password.
    EXPECT_EQ(stored("HostID"), "old");
    EXPECT_EQ(fileText().find(kPassword), std::string::npos);

    // A plain password that cannot be sealed in place is still used, and said.
    set("Pwd", kPassword);
    HostLoginData read = ReadLoginData(&app_);
    EXPECT_EQ(read.password, kPassword);
    EXPECT_NE(read.passwordNote.find("stored in plain"), std::string::npos) << read.passwordNote;
    EXPECT_EQ(read.passwordNote.find(kPassword), std::string::npos);
}

}  // namespace
}  // namespace marten
