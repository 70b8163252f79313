/*
 * Writes the given address to the log as information, nothing more.
 */
#include "ui/StorePage.h"

#include "platform/engine/Log.h"

void OpenStorePage(const std::string& url) { Log::Info("open URL (not opened): " + url); }
