// The host database reader (platform/src/data/database*.cpp) and the load of the
// translation map from it (host/src/host_code_load.*, host_code_set.*,
// host_code_map.*), on any bytes as a host.mdb.
//
// The bytes are written to a file in the target's scratch directory and
// loaded as the host module loads host.mdb at start-up. Checked:
// - a file that is there is never reported missing; a failed load says what
//   failed and gets the "invalid" message;
// - the map never holds more commands than rows were read, nor more rows
//   were read than a table may have, and every entry and special entry has
//   text no longer than a column may hold;
// - a load that succeeds has the Sign-On entry;
// - a second load of the same bytes gives the same outcome and map;
// - the file is left as it was and nothing is created beside it.
#include "fuzz_check.h"
#include "host/host_code_load.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

bool textFits(const marten::CHostCodeEntry& e) {
    for (const std::string* s : {&e.strHostCode, &e.strMiscCode, &e.strMiscCode1, &e.strMiscCode2,
                                 &e.strTransferCode, &e.strDescription})
        if (s->size() > plat::kMaxTextLength) return false;
    return true;
}

std::string mapText(const marten::CHostCodeMap& map) {
    std::string text;
    for (const auto& [key, e] : map.Sorted())
        text += std::to_string(key) + "=" + e->strHostCode + "/" + e->strDescription + "\n";
    for (std::size_t i = 0; i < marten::kSpecialEntryCount; ++i) {
        const marten::CHostCodeEntry* e = map.Special(static_cast<marten::SpecialEntry>(i));
        text += e ? e->strHostCode : std::string("-");
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    static const std::string path = fuzzcheck::scratchDirectory() + "/host.mdb";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    marten::CHostCodeMap map;
    const marten::HostCodeLoad load = marten::LoadHostCodes(path, {0, 7}, map);
    CHECK(load.failure != marten::HostDbFailure::NotFound, load.detail);
    if (!load.ok()) {
        CHECK(!load.detail.empty());
        CHECK(std::string(load.Message()) == marten::kHostDbInvalidMessage);
    }
    if (load.ok()) CHECK(map.Special(marten::SpecialEntry::SignOn) != nullptr, "loaded without a Sign-On entry");
    CHECK(map.Size() <= load.rowsRead);
    CHECK(load.rowsRead <= marten::kMaxHostCodeRows, std::to_string(load.rowsRead));
    for (const auto& [key, e] : map.Sorted()) CHECK(e && textFits(*e), std::to_string(key));
    for (std::size_t i = 0; i < marten::kSpecialEntryCount; ++i)
        if (const auto* e = map.Special(static_cast<marten::SpecialEntry>(i))) CHECK(textFits(*e));

    marten::CHostCodeMap again;
    const marten::HostCodeLoad second = marten::LoadHostCodes(path, {0, 7}, again);
    CHECK(second.failure == load.failure && second.rowsRead == load.rowsRead,
          load.detail + " (" + std::to_string(load.rowsRead) + " rows) / " + second.detail + " (" +
              std::to_string(second.rowsRead) + " rows)");
    CHECK(mapText(again) == mapText(map));

    std::ifstream in(path, std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CHECK(after == bytes, "the file changed");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(fuzzcheck::scratchDirectory())) ++entries;
    CHECK(entries == 1, "a file appeared beside host.mdb");
    return 0;
}
