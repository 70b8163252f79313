// The smallest form of event logging: a plain log line, until an events service is linked.
#include "platform/engine/Log.h"
#include "services/AdsManager.h"

void AdsManager::LogEvent(const std::string& name) { Log::Info("event: " + name); }
