#include "app/ScriptedRun.h"


#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/ScreenPilot.h"
#include "core/Modules.h"
#include "core/PlayScene.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/render/Screen.h"
#include "player/PlayerController.h"
#include "world/Item.h"
#include "world/WorldPrefabs.h"

namespace {
// Long enough for any campaign level; an endless run stops here unless --frames says otherwise.
constexpr int kRunFrameLimit = 60 * 60 * 10;
constexpr float kHeadlessFrame = 1.0f / 60.0f;

// Debug bananas: a row starting beyond the magnet's reach, so the pull shows from afar.
struct DebugBananaRow {
    float firstAhead = 5;
    float spacing = 0.8f;
    float above = 0.6f;  // the lowest at the hero's middle, where a runner would take them
    float step = 1.0f;   // then higher and higher, so the pull shows as paths closing in
    int rows = 3;
};

// As running into the item: a mount replaces whatever mount the hero had.
void Give(PlayerController& hero, ItemType item) {
    switch (item) {
    case ItemType::Magnet: hero.UsingMagnet(); return;
    case ItemType::Protect: hero.UsingProtect(false, true, -1); return;
    case ItemType::X2Banana: hero.UsingX2Banana(); return;
    default: break;
    }
    Item::TakeMount(hero, item);
}

std::string RunName(const RunChoice& c) { return c.endless ? "endless" : "level " + std::to_string(c.level); }

}  // namespace

const char* RunEndName(RunEnd e) {
    switch (e) {
    case RunEnd::Finished: return "finished";
    case RunEnd::Dead: return "dead";
    case RunEnd::FramesRanOut: return "frames ran out";
    case RunEnd::Quit: return "quit";
    case RunEnd::NotLoaded: return "the level did not load";
    case RunEnd::None: break;
    }
    return "running";
}

std::string SummaryLine(const RunSummary& s) {
    return "run: " + (s.run ? RunName(*s.run) : std::string("game")) + ", frames " + std::to_string(s.frames) +
           ", metres " + std::to_string(s.metres) + ", ended: " + RunEndName(s.ended);
}

std::unique_ptr<ScriptedRun> ScriptedRun::Create(const CommandLine& o, std::string& error) {
    std::unique_ptr<ScriptedRun> r(new ScriptedRun());
    r->playBuildsBefore_ = PlayScene::Builds();
    r->headless_ = o.headless;
    r->seed_ = o.seed;
    r->deathFrame_ = o.debugDeadFrame;
    r->gives_ = o.debugGives;
    r->bananas_ = o.debugBananas;
    r->stocks_ = o.debugStocks;
    if (o.level > 0) r->run_ = RunChoice{false, o.level};
    if (o.endless) r->run_ = RunChoice{true, 1};
    r->goto_ = o.gotoScene;
    r->fromBoot_ = o.fromBoot;
    if (!o.replayFile.empty()) {
        RecordingParse parsed = ReadRecordingFile(o.replayFile);
        if (!parsed.recording) {
            error = parsed.error;
            return nullptr;
        }
        r->replay_ = std::move(parsed.recording);
        // The recording knows its run and seed; the command line may still choose others.
        const InputRecording& rec = *r->replay_;
        if (rec.run && !r->run_) r->run_ = rec.run;
        else if (rec.run && r->run_ && !(*rec.run == *r->run_))
            Log::Info("replay: " + o.replayFile + " was recorded on " + RunName(*rec.run) + ", playing " +
                      RunName(*r->run_) + " as asked");
        if (rec.seed && !o.seedGiven) r->seed_ = *rec.seed;
        else if (rec.seed && *rec.seed != o.seed)
            Log::Info("replay: " + o.replayFile + " was recorded with seed " + std::to_string(*rec.seed) +
                      "; the run will differ with seed " + std::to_string(o.seed));
        if (rec.width != o.width || rec.height != o.height) {
            r->replayScale_ = {static_cast<float>(o.width) / rec.width, static_cast<float>(o.height) / rec.height};
            Log::Info("replay: positions recorded at " + std::to_string(rec.width) + "x" + std::to_string(rec.height) +
                      " are scaled to " + std::to_string(o.width) + "x" + std::to_string(o.height));
        }
    }
    if (o.autoplay) {
        if (!r->run_ && !o.fromBoot) r->run_ = RunChoice{false, 1};
        AutoPlaySkill skill = o.autoplaySkill.empty() ? AutoPlaySkill{} : *AutoPlaySkill::Parse(o.autoplaySkill);
        skill.seed = o.seed;
        r->bot_ = skill.Full() ? std::make_unique<AutoPlayer>() : std::make_unique<AutoPlayer>(skill);
        r->pilot_ = std::make_unique<ScreenPilot>(o.autoplayRevive ? ScreenPilot::Revive::Yes : ScreenPilot::Revive::No);
        // Through the menus: the endless button, or the first open level the chapter screen shows.
        if (o.fromBoot) r->pilot_->GoThroughMenus(o.endless);
    }

    auto open = [&](std::ofstream& out, const std::string& path, const char* what) {
        out.open(path, std::ios::binary | std::ios::trunc);
        if (!out) error = path + ": cannot write the " + what;
        return static_cast<bool>(out);
    };
    if (!o.recordFile.empty()) {
        if (!open(r->record_, o.recordFile, "input recording")) return nullptr;
        r->recordPath_ = o.recordFile;
        InputRecording header;
        header.width = o.width;
        header.height = o.height;
        header.seed = r->seed_;
        header.run = r->run_;
        r->record_ << RecordingHeaderText(header);
    }
    if (!o.traceFile.empty()) {
        if (!open(r->trace_, o.traceFile, "trace")) return nullptr;
        r->tracePath_ = o.traceFile;
        r->trace_ << "zumbora-trace 1\n# frame x y state (\"+vine\" while swinging)\n";
    }
    return r;
}

ScriptedRun::~ScriptedRun() = default;

int ScriptedRun::DefaultFrames() const {
    if (replay_ && replay_->endFrame >= 0) return replay_->endFrame;
    return kRunFrameLimit;
}

bool ScriptedRun::OnRealPointer(int frame, const PointerEvent& e) {
    if (replay_ || bot_) return false;  // the script plays alone
    Record({frame, RecordedEvent::Kind::Pointer, e, {}, 0});
    return true;
}

bool ScriptedRun::OnRealKey(int frame, const KeyEvent& e) {
    if (replay_ || bot_) return false;
    RecordedEvent r;
    r.frame = frame;
    r.kind = RecordedEvent::Kind::Key;
    r.key = e;
    Record(r);
    return true;
}

void ScriptedRun::Send(int frame, const PointerEvent& e) {
    Record({frame, RecordedEvent::Kind::Pointer, e, {}, 0});
    App::Deliver(e);
}

void ScriptedRun::Send(int frame, const KeyEvent& e) {
    RecordedEvent r;
    r.frame = frame;
    r.kind = RecordedEvent::Kind::Key;
    r.key = e;
    Record(r);
    App::Deliver(e);
}

void ScriptedRun::Record(const RecordedEvent& e) {
    if (record_.is_open()) record_ << RecordedEventText(e);
}

// The scripted run skips the menus (unless it goes from Boot) and starts play at once.
void ScriptedRun::StartRun() {
    Modules::runEndless = run_->endless;
    if (!run_->endless) Modules::levelRun = run_->level;
    Random::Seed(seed_);
    for (const auto& s : stocks_)
        if (StockProperty* stock = Modules::StockOf(s.item)) *stock = s.count;
    SceneManager::LoadSceneNow("Play");
}

void ScriptedRun::BeforeFrame(int frame, float& dt) {
    // Boot has made the persistent managers (they wake as it loads); the run replaces it.
    if (frame == 1 && run_ && !fromBoot_) StartRun();
    else if (frame == 1 && !goto_.empty()) SceneManager::LoadSceneNow(goto_);
    if (replay_) {
        const auto& events = replay_->events;
        for (; replayNext_ < events.size() && events[replayNext_].frame <= frame; ++replayNext_) {
            const RecordedEvent& e = events[replayNext_];
            if (e.frame < frame) continue;
            switch (e.kind) {
            case RecordedEvent::Kind::Pointer: {
                PointerEvent p = e.pointer;
                p.position = {p.position.x * replayScale_.x, p.position.y * replayScale_.y};
                Send(frame, p);
                break;
            }
            case RecordedEvent::Kind::Key: Send(frame, e.key); break;
            case RecordedEvent::Kind::FrameTime: dt = e.dt; break;
            }
        }
    }
    if (bot_) {
        std::vector<PointerEvent> out;
        bot_->Think(frame, last_, out);
        if (pilot_) pilot_->Think(out);
        for (const auto& p : out) Send(frame, p);
    }
    DebugActions(frame);
    if (record_.is_open() && dt != kHeadlessFrame) Record({frame, RecordedEvent::Kind::FrameTime, {}, {}, dt});
}

void ScriptedRun::DebugActions(int frame) {
    PlayerController* hero = PlayerController::Instance;
    auto noHero = [&](const char* option) {
        if (!hero) Log::Error(std::string(option) + ": no hero at frame " + std::to_string(frame));
        return !hero;
    };
    if (frame == deathFrame_ && !noHero("--debug-dead")) hero->Dead("--debug-dead");
    for (const auto& g : gives_)
        if (g.frame == frame && !noHero("--debug-give")) Give(*hero, g.item);
    const DebugBananaRow row;
    for (const auto& b : bananas_) {
        if (b.frame != frame || noHero("--debug-bananas")) continue;
        const Vector3 at = hero->transform().position();
        for (int i = 0; i < b.count; ++i)
            if (!WorldPrefabs::Spawn("banana", {at.x + row.firstAhead + row.spacing * i, at.y + row.above + row.step * (i % row.rows), at.z})) break;
    }
}

bool ScriptedRun::AfterFrame(int frame) {
    framesRun_ = frame;
    // A play scene of this run could not hold it and sends the game back to the menus:
    // headless, nothing is left to run.
    if (ended_ == RunEnd::None && PlayScene::Builds() > playBuildsBefore_ && !PlayScene::LoadFault().empty())
        ended_ = RunEnd::NotLoaded;
    if (ended_ == RunEnd::NotLoaded) return !headless_;
    last_ = SampleHero();
    // In the menus there is no hero; the pilot may be done there.
    if (!last_.present) return !(headless_ && pilot_ && pilot_->Done());
    metres_ = last_.metres;  // kept for the summary once the run's scene is gone
    if (trace_.is_open())
        trace_ << frame << ' ' << ExactFloatText(last_.position.x) << ' ' << ExactFloatText(last_.position.y) << ' '
               << (last_.state.empty() ? "-" : last_.state) << (last_.onVine ? "+vine" : "") << '\n';
    if (ended_ == RunEnd::None) {
        if (last_.completed) ended_ = RunEnd::Finished;
        else if (pilot_ ? pilot_->GameOver() : last_.dead) ended_ = RunEnd::Dead;  // a revived hero runs on
    }
    // The bot's run goes on through its screens until a result screen has done its work.
    if (pilot_) return !(headless_ && pilot_->Done());
    // In a window the game goes on to its result screens; headless, the run is over, unless
    // a replay still has frames of the recorded run to show.
    const bool replayGoesOn = replay_ && replay_->endFrame > frame;
    return !(headless_ && ended_ != RunEnd::None && !replayGoesOn);
}

RunSummary ScriptedRun::Finish(int frameLimit) {
    if (record_.is_open()) {
        record_ << RecordingEndText(framesRun_);
        record_.close();
        if (!record_) Log::Error(recordPath_ + ": the input recording could not be written in full");
    }
    if (trace_.is_open()) {
        trace_.close();
        if (!trace_) Log::Error(tracePath_ + ": the trace could not be written in full");
    }
    RunSummary s;
    s.run = run_;
    // Through the menus, the run is the one they led to.
    if (fromBoot_) s.run = RunChoice{Modules::runEndless, Modules::runEndless ? 1 : Modules::levelRun};
    s.frames = framesRun_;
    s.metres = metres_;
    s.ended = ended_ != RunEnd::None ? ended_
              : frameLimit >= 0 && framesRun_ >= frameLimit ? RunEnd::FramesRanOut
                                                             : RunEnd::Quit;
    return s;
}
