#pragma once
// Start-up and the run of the zumbora executable: set up the engine and the
// device store from the command line, then run scenes headless or in a window.
#include "app/CommandLine.h"

struct RunSummary;

// A headless scripted run prints its summary line at the end, unless `summary` takes it.
int RunGame(const CommandLine& options, RunSummary* summary = nullptr);

// Prints every store entry as key, type and value separated by tabs, sorted by key.
void DumpStore();
