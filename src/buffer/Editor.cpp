#include "buffer/Editor.h"

#include "shell/Machine.h"

namespace koro {

void bufferEditor(Machine& m) {
    std::uint8_t k = 0;
    do {
        k = m.keyboard.readKey();
    } while (k != 27);
}

}  // namespace koro
