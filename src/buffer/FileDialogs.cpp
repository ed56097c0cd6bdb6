#include "buffer/FileDialogs.h"

namespace koro {

void loadFileDialog(Machine&) {}
void saveFileDialog(Machine&) {}

}  // namespace koro
