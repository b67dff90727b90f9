// Test fixture piece: a media tree, a workstation and a server in a scratch
// directory, and the Setup program run on them under a UI script, as a
// technician's session would run.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace setup::testing {

namespace fs = std::filesystem;

inline std::string fileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const fs::path& p, const std::string& text, int ageSeconds = 0) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    if (ageSeconds) fs::last_write_time(p, fs::last_write_time(p) - std::chrono::seconds(ageSeconds));
}

struct SetupRun {
    int exitCode = -1;
    std::string out, err, transcript;

    // The transcript lines that hold every one of the pieces.
    std::vector<std::string> lines(const std::vector<std::string>& pieces) const {
        std::vector<std::string> found;
        std::istringstream in(transcript);
        for (std::string line; std::getline(in, line);) {
            bool all = true;
            for (const std::string& p : pieces) all = all && line.find(p) != std::string::npos;
            if (all) found.push_back(line);
        }
        return found;
    }
};

class SetupProgram : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/setup-program-XXXXXX";
        root = mkdtemp(pattern);
        media = root / "media";
        windows = root / "windows";
        system = windows / "system";
        server = root / "server";
        for (const fs::path& d : {media, windows, system, server}) fs::create_directories(d);
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs Setup in the media directory with the UI script; extra: more
    // environment settings ("NAME=value").
    SetupRun run(const std::string& uiScript, const std::vector<std::string>& extra = {}) {
        writeFile(root / "session.ui", uiScript);
        std::string env = "CORVID_WINDOWS_DIR=" + windows.string() + " CORVID_SYSTEM_DIR=" + system.string() +
                          " CORVID_UI_SCRIPT=" + (root / "session.ui").string() +
                          " CORVID_TRANSCRIPT=" + (root / "transcript.jsonl").string();
        for (const std::string& e : extra) env += " " + e;
        // A window nobody answers would wait for ever: the time limit ends it.
        SetupRun r = runToFiles("env " + env + " timeout 60 " SETUP_PROGRAM);
        r.transcript = fileText(root / "transcript.jsonl");
        return r;
    }

    // Runs Setup in the media directory on a terminal of its own (script(1)
    // gives it one), without a UI script, with these lines typed at it;
    // everything it wrote to the terminal is in `err`.
    SetupRun runAtTerminal(const std::string& typed) {
        writeFile(root / "typed", typed);
        const std::string command = "cd " + media.string() + " && env -u CORVID_UI_SCRIPT CORVID_WINDOWS_DIR=" +
                                    windows.string() + " CORVID_SYSTEM_DIR=" + system.string() +
                                    " timeout 60 script -qec " SETUP_PROGRAM " /dev/null <" +
                                    (root / "typed").string() + " >" + (root / "terminal").string() + " 2>&1";
        const int status = std::system(command.c_str());
        SetupRun r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.err = fileText(root / "terminal");
        return r;
    }

    // Runs Setup in the media directory with these arguments (each quoted
    // for the shell by the caller), without a UI script and with no terminal:
    // standard input from /dev/null, standard output and error to files. A
    // Setup that waits instead of ending is killed after a few seconds, so
    // that it fails the test rather than holding it up.
    SetupRun runWithoutATerminal(const std::string& arguments, const std::vector<std::string>& extra = {}) {
        std::string env = "CORVID_WINDOWS_DIR=" + windows.string() + " CORVID_SYSTEM_DIR=" + system.string();
        for (const std::string& e : extra) env += " " + e;
        return runToFiles("env -u CORVID_UI_SCRIPT " + env + " timeout -s KILL 10 " SETUP_PROGRAM " " + arguments);
    }

    fs::path root, media, windows, system, server;

private:
    // Runs the command in the media directory, standard input from
    // /dev/null, its standard output and error kept in `out` and `err`.
    SetupRun runToFiles(const std::string& command) {
        const std::string line = "cd " + media.string() + " && " + command + " >" + (root / "out").string() + " 2>" +
                                 (root / "err").string() + " </dev/null";
        const int status = std::system(line.c_str());
        SetupRun r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = fileText(root / "out");
        r.err = fileText(root / "err");
        return r;
    }
};

}  // namespace setup::testing
