// The services on the game's thread: logging one event (the desktop host hands it to the
// events log, whose writer thread does the file work), and one frame of every desktop
// service while idle (no video, no overlay, no request out).
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine/Log.h"
#include "platform/services/EventsLog.h"
#include "platform/services/Services.h"
#include "platform/services/desktop/DesktopHost.h"
#include "platform/services/desktop/DesktopServices.h"
#include "services/AdsManager.h"
#include "tests/StoreTestSupport.h"

namespace {
void BM_LogOneEvent(benchmark::State& state) {
    TempDir dir;
    EventsLogOptions log;
    log.maxQueued = 1 << 22;  // the benchmark outruns any writer; measure the queueing, not the dropping
    DesktopHostOptions host;
    host.headless = true;
    Services::InstallHost(std::make_unique<DesktopHost>(host, std::make_unique<EventsLog>(dir / "events.jsonl", log)));
    for (auto _ : state) AdsManager::LogEvent("play level 12");
    Services::Reset();
}
BENCHMARK(BM_LogOneEvent)->Iterations(1 << 20);

void BM_IdleServicesFrame(benchmark::State& state) {
    TempDir dir;
    Log::SetQuiet(true);
    DesktopServicesOptions o;
    o.headless = true;
    o.eventsFile = dir / "events.jsonl";
    DesktopServices::Install(o);
    for (auto _ : state) Services::Poll();
    Services::Reset();
    Log::SetQuiet(false);
}
BENCHMARK(BM_IdleServicesFrame);
}  // namespace
