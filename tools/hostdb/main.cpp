// hostdb: builds and checks the host database (host.mdb) that the host
// module reads its host-code translations from. See docs/tools/hostdb.md.
#include "build_db.h"
#include "check_report.h"
#include "hostdb_options.h"
#include "product_version.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

// Runs one hostdb command line and turns its outcome into the exit status. main parses the
// arguments first, answers help and version next, and then hands the file names to BuildHostDb or
// CheckHostDb. Errors that reach main go to standard error, so its standard output carries just
// the answer asked for.
constexpr const char* kUsage = R"(usage: hostdb build [--force] SQLFILE OUT.mdb
       hostdb check [--host N] [--bank N] FILE
hostdb --help tells more.
)";

constexpr const char* kHelp = R"(usage: hostdb build [--force] SQLFILE OUT.mdb
       hostdb check [--host N] [--bank N] FILE

Builds and checks the host database (host.mdb) of the host module.

Commands:
  build SQLFILE OUT.mdb  run the SQL of SQLFILE in a new database and, when it
                         ran and the result loads, put it in place as OUT.mdb
                         (in one rename); the SQL may only create and fill tables
  check FILE             load FILE as the host module does and print what its
                         translation map would hold, one line per command, and
                         its special entries

Options:
  --force       build: replace OUT.mdb when it exists
  --host N      check: the installation's host type (InstallationHostID, default 0)
  --bank N      check: the installation's bank (InstallationBankID, default 0)
  --help, -h    this text
  --version     print the product's version
An option's value may also follow an '=': --bank=7.

Exit status: 0 done (check: the file loads and has every special entry);
1 build failed, or check: the file is missing or invalid; 2 bad command line;
3 check: the file loads but special entries are missing.
)";

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto options = hostdb::ParseOptions(args);
    // A bad command line gets the short usage text and status 2, which keeps it apart from a
    // failed build (1).
    if (!options) {
        std::cerr << "hostdb: " << options.error().message << "\n" << kUsage;
        return 2;
    }
    const hostdb::Options& o = options.value();
    // Help is tested before version, so it wins when both options are given.
    if (o.help) {
        std::cout << kHelp;
        return 0;
    }
    if (o.version) {
        std::cout << "hostdb " << corvid::kProductVersion << "\n";
        return 0;
    }
    // files is indexed without a test here: build needs two entries and check one, so ParseOptions
    // must already have refused other counts. A command other than Build falls through to the
    // check below, so Command::None must not get this far either.
    if (o.command == hostdb::Command::Build) {
        auto built = hostdb::BuildHostDb(o.files[0], o.files[1], o.force);
        if (!built) {
            std::cerr << "hostdb: " << built.error().message << "\n";
            return 1;
        }
        std::cout << o.files[1] << ": " << built.value().rows << " rows in HostCodes\n";
        return 0;
    }
    return hostdb::CheckHostDb(o.files[0], {o.hostId, o.bankId}, std::cout, std::cerr);
}
