/*
 * Checks that secrets sealed for storage open again only when both text and key are intact, and
 * that the key file is private to its owner. The fixture points CORVID_SECRET_KEY at a path in a
 * fresh temporary directory, so the user's real key is not used. Sealing creates the key when
 * there is none, while opening does not, and several tests depend on that difference. Others
 * damage the sealed text, swap the key or plant an unacceptable key file, and expect an error that
 * explains itself.
 */
#include "platform/config/secret_store.h"

#include "temp_windows_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

using plat::testing::ScopedEnv;

// A key file of the test's own, in a directory that does not exist yet.
class SecretStoreTest : public ::testing::Test {
protected:
    // Only the outer directory is made, so the first seal has to create conf as well as the key.
    SecretStoreTest() : dir_(plat::testing::makeTempDirectory()), keyPath_(dir_ + "/conf/secret.key"),
                        env_("CORVID_SECRET_KEY", keyPath_.c_str()) {}
    // Uses the error-code form, since an exception leaving a destructor would end the program.
    ~SecretStoreTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Makes the key file as a side effect when there is none. A failure is recorded and gives an
    // empty text, so the calling test goes on.
    std::string sealed(std::string_view plain) {
        auto s = sealSecret(plain);
        EXPECT_TRUE(s) << s.error().message;
        return s ? s.value() : "";
    }

    // Writes 32 bytes, the size of a real key, so that only the mode or a later change can be the
    // reason for refusal. The mode is set afterwards because the umask would affect it at
    // creation.
    void writeKeyFile(const std::string& path, mode_t mode) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << std::string(32, 'k');
        ::chmod(path.c_str(), mode);
    }

    std::string dir_;
    // Members are built in the order declared: this path needs dir_, and env_ needs this path.
    std::string keyPath_;
    ScopedEnv env_;
};

TEST_F(SecretStoreTest, SealedSecretsOpenToWhatWasSealed) {
    // The explicit length of 8 keeps the NUL byte and what follows it; without it the string would
    // end at "with". The last case is the longest secret allowed.
    for (std::string plain : {std::string("s3cret!"), std::string(), std::string("with\0nul", 8),
                              std::string(kMaxSecretBytes, 'x')}) {
        const std::string stored = sealed(plain);
        EXPECT_TRUE(isSealed(stored));
        EXPECT_EQ(stored.find_first_of("\r\n\t ;"), std::string::npos) << "fits an INI value";
        // An empty text is found in any string, and a very short one could turn up by chance, so
        // only longer secrets are searched for.
        if (plain.size() > 3) {
            EXPECT_EQ(stored.find(plain), std::string::npos);
        }
        auto opened = openSecret(stored);
        ASSERT_TRUE(opened) << opened.error().message;
        EXPECT_EQ(opened.value(), plain);
    }
}

TEST_F(SecretStoreTest, SealingTwiceGivesDifferentTexts) {
    EXPECT_NE(sealed("same"), sealed("same")) << "a fresh nonce for each seal";
}

TEST_F(SecretStoreTest, APlainValueIsTheSecretItselfAndNeedsNoKey) {
    // The last two come close to the sealed form but have another version or a capital letter, so
    // they count as plain values.
    for (const char* plain : {"hunter2", "", "sealed:v2:abc", "Sealed:v1:AAAA"}) {
        auto opened = openSecret(plain);
        ASSERT_TRUE(opened) << plain;
        EXPECT_EQ(opened.value(), plain);
    }
    EXPECT_FALSE(std::filesystem::exists(keyPath_)) << "opening a plain value makes no key";
}

TEST_F(SecretStoreTest, AChangedSealedValueIsAnErrorNeverAnEmptySecret) {
    const std::string stored = sealed("password1");
    const std::size_t body = kSealedPrefix.size();
    std::vector<std::string> bad;
    for (std::size_t at = body; at < stored.size() - 2; at += 3) {   // keep the padding valid
        std::string changed = stored;
        // Always picks a different character that is still valid base64, so the change must be
        // caught by checking the content and not by the decoder.
        changed[at] = changed[at] == 'A' ? 'B' : 'A';
        bad.push_back(changed);
    }
    // Four base64 characters are three bytes, so the shorter text still has a valid base64 length.
    bad.push_back(stored.substr(0, stored.size() - 4));   // cut by four base64 characters
    bad.push_back(stored + "AAAA");                       // longer
    bad.push_back(stored.substr(0, body));                // nothing at all
    bad.push_back(stored.substr(0, body) + "!!!!");       // not base64
    bad.push_back(stored + "\n");
    for (const std::string& s : bad) {
        auto opened = openSecret(s);
        EXPECT_FALSE(opened) << s;
        if (!opened) {
            EXPECT_FALSE(opened.error().message.empty());
        }
    }
}

TEST_F(SecretStoreTest, AValueSealedUnderAnotherKeyDoesNotOpen) {
    const std::string stored = sealed("password1");
    const std::string other = dir_ + "/other.key";
    ScopedEnv otherKey("CORVID_SECRET_KEY", other.c_str());
    // Creates the second key. Without it the open below would fail for want of a key file and not
    // report a different key.
    ASSERT_TRUE(sealSecret("makes the other key"));
    auto opened = openSecret(stored);
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().message.find("another key"), std::string::npos) << opened.error().message;
}

TEST_F(SecretStoreTest, WithoutAKeyFileASealedValueDoesNotOpenAndNoKeyIsMade) {
    const std::string stored = sealed("password1");
    std::filesystem::remove(keyPath_);
    EXPECT_FALSE(openSecret(stored));
    EXPECT_FALSE(std::filesystem::exists(keyPath_));
}

TEST_F(SecretStoreTest, TheKeyFileIsMadeForItsOwnerAloneInAPrivateDirectory) {
    ::umask(022);
    sealed("x");
    struct stat st {};
    // lstat does not follow links, so the next check would notice a symbolic link in place of the
    // file.
    ASSERT_EQ(::lstat(keyPath_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // With a umask of 022 a file created in the usual way would get 0644, so 0600 shows that the
    // mode is set on purpose. The mask 07777 also covers the set-id and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    ASSERT_EQ(::stat((dir_ + "/conf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    for (const auto& entry : std::filesystem::directory_iterator(dir_ + "/conf"))
        EXPECT_EQ(entry.path().filename(), "secret.key") << "no temporary file is left";
}

TEST_F(SecretStoreTest, KeyFilesOthersCouldReadOrReplaceAreRefusedAndSaySo) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"group-readable", [&](const std::string& p) { writeKeyFile(p, 0640); }, "mode 0640"},
        {"world-readable", [&](const std::string& p) { writeKeyFile(p, 0604); }, "mode 0604"},
        {"group-writable", [&](const std::string& p) { writeKeyFile(p, 0620); }, "mode 0620"},
        {"symbolic link",
         [&](const std::string& p) {
             // The target is acceptable in itself, with the right size and mode, so the link is
             // the only ground for refusal.
             writeKeyFile(dir_ + "/real.key", 0600);
             std::filesystem::create_directories(std::filesystem::path(p).parent_path());
             std::filesystem::create_symlink(dir_ + "/real.key", p);
         },
         "symbolic link"},
        {"directory", [&](const std::string& p) { std::filesystem::create_directories(p); }, "not a regular file"},
        {"FIFO",
         [&](const std::string& p) {
             std::filesystem::create_directories(std::filesystem::path(p).parent_path());
             ::mkfifo(p.c_str(), 0600);
         },
         "not a regular file"},
        {"wrong size",
         [&](const std::string& p) {
             writeKeyFile(p, 0600);
             std::filesystem::resize_file(p, 31);
         },
         "31 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        // Clears what the previous case left at the key path, which may be a file, link, directory
        // or FIFO, so that each case starts without a key.
        std::filesystem::remove_all(dir_ + "/conf", ignored);
        std::filesystem::remove(dir_ + "/real.key", ignored);
        c.make(keyPath_);
        auto s = sealSecret("x");
        ASSERT_FALSE(s);
        EXPECT_NE(s.error().message.find(c.reason), std::string::npos) << s.error().message;
        EXPECT_NE(s.error().message.find(keyPath_), std::string::npos) << s.error().message;
        // Opening must refuse the same key file. The text is well-formed base64, 56 characters for
        // 42 bytes, but was never produced by sealing.
        EXPECT_FALSE(openSecret(std::string(kSealedPrefix) + std::string(56, 'A')));
    }
}

TEST_F(SecretStoreTest, AnOverLongSecretIsRefused) {
    // One byte over the limit; the longest allowed secret is sealed and opened in the first test.
    EXPECT_FALSE(sealSecret(std::string(kMaxSecretBytes + 1, 'x')));
}

TEST(SecretKeyPath, IsTheOverrideElseUnderTheUsersConfigurationDirectory) {
    {
        ScopedEnv key("CORVID_SECRET_KEY", "/k/secret");
        EXPECT_EQ(secretKeyPath(), "/k/secret");
    }
    // The override from the block above has ended; a null value here stands for an unset variable.
    // The checks then go down the order of preference: XDG_CONFIG_HOME first, then .config under
    // HOME.
    ScopedEnv key("CORVID_SECRET_KEY", nullptr);
    ScopedEnv xdg("XDG_CONFIG_HOME", "/x/conf");
    EXPECT_EQ(secretKeyPath(), "/x/conf/corvid/secret.key");
    ScopedEnv noXdg("XDG_CONFIG_HOME", nullptr);
    ScopedEnv home("HOME", "/home/teller");
    EXPECT_EQ(secretKeyPath(), "/home/teller/.config/corvid/secret.key");
}

}  // namespace
}  // namespace plat
