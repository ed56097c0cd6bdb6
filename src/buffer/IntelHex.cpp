#include "buffer/IntelHex.h"

#include "buffer/IntelHexRecord.h"
#include "buffer/LoadText.h"

namespace koro {

void loadIntelHex(Machine& m, std::string_view name, std::int32_t offset, int& ioResult) {
    loadTextFile(m, name, offset, ioResult, parseIntelHexLine);
}

}  // namespace koro
