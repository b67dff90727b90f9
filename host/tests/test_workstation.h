// The workstation the host tests run on: a scratch Windows directory and a
// scratch product directory (the current directory), set up before the
// engine is first touched, since the engine reads its settings once, when it
// is constructed. Shared by every test of the executable.
#pragma once

#include <string>

namespace marten {
class CHostModuleRoot;
}

namespace marten::testing {

struct TestWorkstation {
    std::string windowsDir;
    std::string productDir;
};

const TestWorkstation& Workstation();

// The module's parts as a load and start-up leave them, built on the
// workstation: the one application object, engine and server side of the
// test executable.
CHostModuleRoot& Module();

// Writes key=value into section [Settings] of a file in the Windows directory
// (a bare name) or at a path.
void WriteSetting(const std::string& file, const std::string& key, const std::string& value);
void RemoveFile(const std::string& path);

}  // namespace marten::testing
