#include "platform/engine/Log.h"
#include "services/AdsManager.h"

// The analytics service is not in the game yet: an event is a log line, so tests and
// players can see what would be sent.
void AdsManager::LogEvent(const std::string& name) { Log::Info("Event: " + name); }
