#pragma once
// Real parallel ports: Linux ppdev (/dev/parportN) or direct I/O by address (io:0x378).
#include <memory>
#include <string>
#include <string_view>

#include "platform/PortIo.h"

namespace koro {

// Opens the port that spec names; null with a one-line reason on failure.
std::unique_ptr<PortBackend> openRealPort(std::string_view spec, std::string& error);

}  // namespace koro
