#include "programs/Launch.h"

int main(int argc, char** argv) { return koro::launch(koro::murConfig(), argc, argv); }
