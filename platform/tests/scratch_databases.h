// Test fixture piece: a scratch directory, and SQLite files (or any bytes)
// made in it. Removed with everything in it, even after a test took its
// permissions away.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace plat::testing {

class ScratchDatabases {
public:
    ScratchDatabases() {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvid-db-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
    }
    ~ScratchDatabases() {
        std::error_code ignored;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(dir_, ignored);
    }
    ScratchDatabases(const ScratchDatabases&) = delete;
    ScratchDatabases& operator=(const ScratchDatabases&) = delete;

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

}  // namespace plat::testing
