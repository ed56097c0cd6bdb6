#include "programs/Launch.h"

int main(int argc, char** argv) { return koro::launch(koro::vokConfig(), argc, argv); }
