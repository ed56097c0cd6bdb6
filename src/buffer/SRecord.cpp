#include "buffer/SRecord.h"

#include "buffer/LoadText.h"
#include "buffer/SRecordLine.h"

namespace koro {

void loadSRecords(Machine& m, std::string_view name, std::int32_t offset, int& ioResult) {
    loadTextFile(m, name, offset, ioResult, parseSRecordLine);
}

}  // namespace koro
