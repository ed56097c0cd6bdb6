#pragma once

namespace koro {
struct Machine;
// The Load dialog: file name and offset (or start address), loaded with the reader
// that the Setup file type selects, until Esc or an empty name.
void loadFileDialog(Machine& m);
// The Save dialog: a buffer range written to a file as raw bytes.
void saveFileDialog(Machine& m);
}  // namespace koro
