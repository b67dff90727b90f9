// Benchmark fixture piece: a scratch Windows directory that holds the sample
// site, for benchmarks that start Marten (in process or as a program).
//
// CORVID_WINDOWS_DIR points at a new directory under the temporary directory
// ("<prefix>.XXXXXX") while the object lives; its "product" directory holds
// the sample host.mdb (CORVID_SAMPLE_HOST_DB, which the benchmark's build
// defines), and corvid.ini records it as the product directory. The
// directory is removed when the object goes. path() is empty when no
// directory could be made.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace marten::bench {

class SampleSiteDirectory {
public:
    explicit SampleSiteDirectory(std::string_view prefix) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + ".XXXXXX")).string();
        if (!mkdtemp(pattern.data())) return;
        path_ = pattern;
        setenv("CORVID_WINDOWS_DIR", path_.c_str(), 1);
        const std::filesystem::path product = std::filesystem::path(path_) / "product";
        std::filesystem::create_directories(product);
        std::error_code ignored;
        std::filesystem::copy_file(CORVID_SAMPLE_HOST_DB, product / "host.mdb", ignored);
        std::ofstream(std::filesystem::path(path_) / "corvid.ini")
            << "[Settings]\nCorvid Path=" << product.string() << "\n";
    }
    ~SampleSiteDirectory() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    SampleSiteDirectory(const SampleSiteDirectory&) = delete;
    SampleSiteDirectory& operator=(const SampleSiteDirectory&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace marten::bench
