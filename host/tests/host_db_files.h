// Host database files for the tests: a scratch directory, and host.mdb files
// made in it from SQL.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace marten::testing {

// The HostCodes table as the sample data and the site's files lay it out.
inline constexpr const char* kHostCodesTable =
    "CREATE TABLE HostCodes (nHostID INTEGER NOT NULL DEFAULT 0, nBankID INTEGER NOT NULL DEFAULT 0,"
    " lCommandID INTEGER NOT NULL, strHostCode TEXT, strMiscCode TEXT, strMiscCode1 TEXT, strMiscCode2 TEXT,"
    " strTransferCode TEXT, strDescription TEXT, nAcctOrHold INTEGER DEFAULT 0, bRemoved BOOLEAN DEFAULT 0);";

class HostDbFiles {
public:
    HostDbFiles() {
        std::string pattern = (std::filesystem::temp_directory_path() / "marten-hostdb-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
    }
    ~HostDbFiles() {
        std::error_code ignored;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(dir_, ignored);
    }
    HostDbFiles(const HostDbFiles&) = delete;
    HostDbFiles& operator=(const HostDbFiles&) = delete;

    const std::filesystem::path& dir() const { return dir_; }

    // A SQLite file made by running sql.
    std::string fromSql(const std::string& name, const std::string& sql) const {
        std::string path = (dir_ / name).string();
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
        return path;
    }
    std::string fromBytes(const std::string& name, const std::string& bytes) const {
        std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

private:
    std::filesystem::path dir_;
};

}  // namespace marten::testing
