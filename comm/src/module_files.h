// The files the banner reports on, as this platform names them: modules are
// shared objects (Plover.so, Marten.so) and the teller application is a
// program without an extension.
#pragma once

namespace plover {

inline constexpr const char* kPloverModuleFile = "Plover.so";
inline constexpr const char* kMartenModuleFile = "Marten.so";
inline constexpr const char* kTellerApplicationFile = "Corvid";

}  // namespace plover
