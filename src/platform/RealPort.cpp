#include "platform/RealPort.h"

namespace koro {

std::unique_ptr<PortBackend> openRealPort(std::string_view spec, std::string& error) {
    error = std::string(spec) + ": real parallel ports are not supported in this build";
    return nullptr;
}

}  // namespace koro
