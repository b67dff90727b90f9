// The transport's start-up banner: when, what and which versions, at the top
// of a trace, so a branch's IT staff can tell what was running.
#include "comm_transport.h"

#include "module_files.h"

#include "platform/base/clock.h"
#include "platform/automation/module_version.h"
#include "support/locale_patterns.h"

#include <sys/stat.h>

#include <algorithm>

namespace plover {

namespace {

// The last-write date of a file, as the banner writes it; nullopt when the
// file is not there.
std::optional<std::string> modifiedDate(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return support::FormatDateTime("%A, %B %d, %Y", plat::localDateTimeOf(static_cast<std::int64_t>(st.st_mtime)));
}

void moduleLinePair(support::CTraceLog& trace, const std::string& directory, const std::string& fileName) {
    const std::string path = directory + "/" + fileName;
    std::string version = plat::FileVersionText(path);
    if (auto date = modifiedDate(path)) trace.Line(1, support::CTraceLog::kPlain, "%s Modified: %s", fileName.c_str(), date->c_str());
    std::replace(version.begin(), version.end(), '.', ',');
    trace.Line(1, support::CTraceLog::kPlain, "Version %s", version.c_str());
}

}  // namespace

void CCommTransport::WriteBanner() {
    support::CTraceLog& trace = Trace();
    const std::string now = support::FormatDateTime("%A, %B %d, %Y, %H:%M:%S", plat::clock().now());
    trace.Line(1, support::CTraceLog::kPlain, "Current time is: %s", now.c_str());
    if (auto date = modifiedDate(m_strStartDirectory + "/" + kPloverModuleFile))
        trace.Line(1, support::CTraceLog::kPlain, "%s Modified: %s", kPloverModuleFile, date->c_str());
    trace.Line(1, support::CTraceLog::kPlain, "System: %s", m_strType.c_str());
    trace.LineText(1, support::CTraceLog::kPlain, m_strVersion);
    moduleLinePair(trace, m_strStartDirectory, kMartenModuleFile);
    moduleLinePair(trace, m_strStartDirectory, kTellerApplicationFile);
    m_bBannerWritten = true;
    LogSettings();
}

}  // namespace plover
