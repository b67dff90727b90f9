// The station name names a trace file ("<directory>/<station>.log"), so it
// must be a plain file name: nothing that leaves the trace directory or
// hides in it. Both modules check what they read from their INI file and
// fall back to their default when the name is refused. Neither cuts the
// name: a station called "branch01" traces to "branch01.log" from Marten
// and Plover alike, so one station never splits its trace over two files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace support {

// The longest station name: "<name>.log" must fit a file name (255 bytes).
inline constexpr std::size_t kMaxStationNameBytes = 251;

// True for a name of at most kMaxStationNameBytes without '/', NUL or
// control characters that is not "." or "..". The empty name is allowed
// (Marten's default: the file ".log").
bool IsPlainFileName(std::string_view name);

// The name as a trace line may show it: control characters and bytes that
// are not ASCII as \xNN, so a refused name cannot break the line.
std::string PrintableName(std::string_view name);

}  // namespace support
