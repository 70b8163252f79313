/*
 * Drives the hero as a state machine: input, timers and triggers change playerStates, and Update
 * turns the current state into velocity, gravity and animation. Awake finds the parts and
 * publishes what the world reads of the hero, then Start resets the run and picks up the saved
 * distance. Mounts and power-ups are flags beside the state, with timer handles that end them
 * later, so a restart or an early end must cancel the pending timer. Most ends pass through
 * CancelAllTranform, where isOverride means a quiet end without hop or music change. The Dead
 * state also serves a finished level, told apart by isCompleted.
 */
#include "player/PlayerController.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "audio/SoundsInGame.h"
#include "core/GroundController.h"
#include "core/Modules.h"
#include "core/PagePlay.h"
#include "persistence/DataManager.h"
#include "persistence/SaveLoad.h"
#include "persistence/SaveLoadData.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/physics/Collider2D.h"
#include "platform/data/Fields.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/engine/Random.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/tween/TweenTransform.h"
#include "player/AnimationControl.h"
#include "player/EffectorPassThrough.h"
#include "player/HeroFlags.h"
#include "progression/Achievements.h"
#include "world/Enemy.h"

namespace {
constexpr const char* kEndlessMetterKey = "EndlessMetter";
// Every piece's floor ends at y -5: a hero this far below it has fallen out of the world
// (through a hole with no river), and would fall for ever.
constexpr float kOutOfWorldY = -15;

// An unknown layer gives 0, so adding it to a mask or clearing it from one changes nothing. Layer
// 4 gives 16.
int LayerBit(const char* name) {
    const int layer = Layers::NameToLayer(name);
    return layer < 0 ? 0 : 1 << layer;
}

int MaskOf(const std::vector<std::string>& names) {
    int mask = 0;
    for (const auto& n : names) mask |= LayerBit(n.c_str());
    return mask;
}

// Whole decimal text only; anything else (empty, "12m", a scrambled value that failed its
// check) is no saved distance.
int ParseMetres(const std::string& text) {
    // Parsing must succeed and reach the end of the text, so "250" gives 250, while a number too
    // large for int gives 0. A leading minus is accepted.
    int value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && p == end ? value : 0;
}

// A null clip is a valid result: PlaySound skips it, so a sound without a name is simply silent.
AudioClipRef LoadClip(const std::string& name) { return name.empty() ? nullptr : AudioClip::Load(name); }
}  // namespace

// The defaults are filled in here so that ReadFields has to replace just the values its data
// names.
PlayerController::PlayerController() : whatIsGround(MaskOf(PlayerControllerDefaults{}.whatIsGround)) {
    const PlayerControllerDefaults d;
    soundJump = LoadClip(d.soundJump);
    soundSuft = LoadClip(d.soundSuft);
    soundDown = LoadClip(d.soundDown);
    soundReborn = LoadClip(d.soundReborn);
    soundFail = LoadClip(d.soundFail);
    soundComplete = LoadClip(d.soundComplete);
    for (const auto& n : d.deadClips) deadClips.push_back(LoadClip(n));
}

REGISTER_COMPONENT(PlayerController);

// Instance is cleared only while it still points here, so a hero destroyed late does not unset the
// one that took its place.
PlayerController::~PlayerController() {
    if (Instance == this) Instance = nullptr;
    HeroFlags::Withdraw(this);
}

// ---------------------------------------------------------------- creation and start

void PlayerController::Awake() {
    Instance = this;
    FindParts();
    rigid = GetComponent<Rigidbody2D>();
    if (rigid) rigid->SetDrag(0);
    // Scaled to nothing until the first surf sets the scale back to 1.
    if (fxSurt) fxSurt->transform().SetLocalScale(0);
    // What world objects, platforms and backgrounds read of the hero.
    HeroFlags::Publish(this, [this] {
        // The lambda holds a bare pointer to this hero, which is why both OnDestroy and the
        // destructor withdraw it.
        HeroFlags f;
        f.x = transform().position().x;
        f.velocityX = Velocity().x;
        f.isCompleted = isCompleted;
        f.usingFlyingCarpet = usingFlyingCarpet;
        f.usingBird = usingBird;
        f.surfing = playerStates == PlayerStates::Surf;
        f.usingVines = usingVines;
        return f;
    });
}

// A hero made from data names its parts by the children's names instead.
void PlayerController::FindParts() {
    GameObject* self = gameObject();
    // Only empty handles are filled, so parts the builder has already assigned are kept.
    auto find = [self](Handle<GameObject>& part, const char* name) {
        if (!part) part = self->FindChild(name);
    };
    find(groundCheck, "GroundCheck");
    find(parachute, "Parachute");
    find(fxSurt, "SurfEffect");
    find(skateboard, "Skateboard");
    find(flyingCarpet, "FlyingCarpet");
    find(Rhino, "Rhino");
    find(Bird, "Bird");
    find(protect, "Protect");
    find(magnet, "Magnet");
    if (!bodyCollider)
        if (GameObject* b = self->FindChild("Body")) bodyCollider = b->GetComponent<Collider2D>();
    if (!animator) animator = self->GetComponentInChildren<AnimationControl>(true);
}

void PlayerController::Start() {
    // The page has to be known before ResetState, which clears the countdown and the surf bar on
    // it.
    if (!pagePlay) pagePlay = PagePlay::Instance;
    Physics2D::SetGravity(gravity);
    ResetState();
    // The saved distance is read and then zeroed at once, so it carries over into one run and not
    // the next. It is added to the hero's x wherever endless metres are counted.
    startPoint = ParseMetres(SaveLoadData::LoadData(kEndlessMetterKey, true));
    SaveLoadData::SaveData(kEndlessMetterKey, "0", true);
    // UpdateRunSpeed adds 5 to this: level 20 gives 1, so a run speed of 6 and a run animation at
    // 1.5 + 0.2 = 1.7 times speed.
    if (!Modules::runEndless) updateSpeed = static_cast<float>(Modules::levelRun) * 0.05f;
}

void PlayerController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    HeroFlags::Withdraw(this);
}

void PlayerController::RemapReferences(const ReferenceMap& map) {
    // The handles FindParts fills are all remapped here, so a part added there needs a line here
    // too.
    map.Remap(rigid);
    map.Remap(animator);
    map.Remap(fxSurt);
    map.Remap(groundCheck);
    map.Remap(bodyCollider);
    map.Remap(parachute);
    map.Remap(Rhino);
    map.Remap(skateboard);
    map.Remap(Bird);
    map.Remap(flyingCarpet);
    map.Remap(protect);
    map.Remap(magnet);
}

void PlayerController::ReadFields(const nlohmann::json& j) {
    Fields::Read(j, "gravity", gravity);
    Fields::Read(j, "jumpSpeed", jumpSpeed);
    Fields::Read(j, "distanceSteps", distanceSteps);
    if (auto it = j.find("runSpeeds"); it != j.end()) {
        std::vector<float> speeds;
        if (it->is_array())
            for (const auto& v : *it)
                if (v.is_number()) speeds.push_back(v.get<float>());
        // The list is taken whole or not at all: [5, "x", 7] yields two numbers out of three and
        // is refused. An empty list is refused too, since it would leave no speed to run at.
        if (speeds.empty() || speeds.size() != it->size())
            Log::Error("PlayerController field 'runSpeeds': expected a list of numbers; keeping the default");
        else
            runSpeeds = std::move(speeds);
    }
    // Accepts a list of layer names or a ready-made mask. In a list, entries that are not text are
    // skipped and unknown names add no bit.
    if (auto it = j.find("whatIsGround"); it != j.end()) {
        if (it->is_array()) {
            std::vector<std::string> names;
            for (const auto& v : *it)
                if (v.is_string()) names.push_back(v.get<std::string>());
            whatIsGround = MaskOf(names);
        } else {
            Fields::Read(j, "whatIsGround", whatIsGround);
        }
    }
    Fields::Read(j, "timeSuft", timeSuft);
    Fields::Read(j, "speedSuft", speedSuft);
    Fields::Read(j, "sBananaRequire", sBananaRequire);
    // The surf bar divides by this count.
    if (sBananaRequire < 1) {
        Log::Error("PlayerController field 'sBananaRequire' must be positive; using 1");
        sBananaRequire = 1;
    }
    Fields::Read(j, "groundedRadius", groundedRadius);
    Fields::Read(j, "parachuteScale", parachuteScale);
    Fields::Read(j, "rhinoTime", rhinoTime);
    Fields::Read(j, "rhinoRadius", rhinoRadius);
    Fields::Read(j, "rAddSpeed", rAddSpeed);
    Fields::Read(j, "appleTime", appleTime);
    Fields::Read(j, "x2BananaTime", x2BananaTime);
    Fields::Read(j, "skaterboardTime", skaterboardTime);
    Fields::Read(j, "sAddSpeed", sAddSpeed);
    Fields::Read(j, "birdTime", birdTime);
    Fields::Read(j, "jumpSpeedBird", jumpSpeedBird);
    Fields::Read(j, "flyingSensitivity", flyingSensitivity);
    Fields::Read(j, "flyingTime", flyingTime);
    Fields::Read(j, "fAddSpeed", fAddSpeed);
    Fields::Read(j, "protectTime", protectTime);
    Fields::Read(j, "magnetTime", magnetTime);
    Fields::Read(j, "speedXVines", speedXVines);
    Fields::Read(j, "speedYVines", speedYVines);
    Fields::Read(j, "updateSpeed", updateSpeed);
    const std::pair<const char*, AudioClipRef*> sounds[] = {
        {"soundJump", &soundJump},     {"soundSuft", &soundSuft}, {"soundDown", &soundDown},
        {"soundReborn", &soundReborn}, {"soundFail", &soundFail}, {"soundComplete", &soundComplete}};
    for (auto [key, clip] : sounds) {
        // The marker stands for "key not given": if it survives the read, the current clip stays.
        // An empty name in the data is different and does replace the clip, with silence.
        std::string name = "\x01";
        Fields::Read(j, key, name);
        if (name != "\x01") *clip = LoadClip(name);
    }
}

void PlayerController::ResetState() {
    // The quiet form: no hop and no music change, since the run has not begun. It comes before the
    // water test below because ending the skateboard may take water out of the ground mask.
    CancelAllTranform(true, true);
    CancelMagnet();
    CancelProtect();
    SetSkeletonDrawOrder(2);
    lastTime = Time::time;
    // The upgrade levels live in the persistent manager; a scene started on its own keeps the defaults.
    if (DataManager::Instance) {
        // A level outside its table keeps the time already set: with six entries, levels 0 to 5
        // are looked up and 6 falls back. The bird and the apple have no table here and keep their
        // field values.
        auto effect = [](const std::vector<UpgradeLevelItem>& table, int level, float fallback) {
            if (level < 0 || level >= static_cast<int>(table.size())) return fallback;
            return static_cast<float>(table[level].effectItem);
        };
        magnetTime = effect(Modules::listLevelMagnet, Modules::levelMagnet, magnetTime);
        protectTime = effect(Modules::listLevelProtect, Modules::levelProtect, protectTime);
        x2BananaTime = effect(Modules::listLevel2XBanana, Modules::level2XBanana, x2BananaTime);
        rhinoTime = effect(Modules::listLevelRhino, Modules::levelRhino, rhinoTime);
        flyingTime = effect(Modules::listLevelCarpet, Modules::levelCarpet, flyingTime);
        skaterboardTime = effect(Modules::listLevelSkateboard, Modules::levelSkateboard, skaterboardTime);
    }
    if (PagePlay* page = pagePlay.Get()) page->UpdateTimer(0, ItemType::None);
    isCompleted = false;
    // While the water bounce is unspent, water counts as ground. CancelSkateboard makes the same
    // test before it removes the layer.
    if (Modules::waterBounce && jumpWaterCount == 0) whatIsGround |= LayerBit("Water");
    if (Modules::luckyCharm) totalLuckyCharm = 1;
}

// ---------------------------------------------------------------- ground tests

bool PlayerController::isGrounded() const {
    if (!groundCheck) return false;
    // The test circle grows on the rhino, whose size is not covered by the plain radius.
    const float radius = groundedRadius + (usingRhino ? rhinoRadius : 0);
    return Physics2D::OverlapCircle(groundCheck->transform().position().xy(), radius, whatIsGround) != nullptr;
}

bool PlayerController::isGroundedToRun() const {
    // A looser test than isGrounded: the ray reaches 3 units past the ground radius, so it is
    // already true shortly before touchdown. Landing animations and rolls start on it, while
    // running and jumping need real contact.
    if (!groundCheck) return false;
    return static_cast<bool>(Physics2D::Raycast(groundCheck->transform().position().xy(), {0, -1},
                                                groundedRadius + 3, whatIsGround));
}

// ---------------------------------------------------------------- every frame

int PlayerController::SpeedStep(float metres, float steps, size_t count) {
    // Metres become an index into the speed list, held at its last entry. With steps of 100 and
    // four speeds, 250 gives (250 - 50) / 100 = 2, and 900 gives 9, clamped to 3. A metre count
    // below zero ends at 0. The early return avoids dividing by zero and clamping against an empty
    // list.
    if (count == 0 || steps <= 0) return 0;
    const int step = static_cast<int>((metres - std::fmod(metres, steps)) / steps);
    return std::clamp(step, 0, static_cast<int>(count) - 1);
}

void PlayerController::UpdateRunSpeed() {
    if (Modules::runEndless) {
        if (runSpeeds.empty()) return;  // nothing to run at; the scene must give speeds
        // The carried-over distance counts here, so a continued run resumes at the speed it had
        // reached.
        const float m = transform().position().x + static_cast<float>(startPoint);
        runSpeed = runSpeeds[SpeedStep(m, distanceSteps, runSpeeds.size())];
    } else {
        runSpeed = updateSpeed + 5;
    }
}

void PlayerController::UpdateProgress() {
    PagePlay* page = pagePlay.Get();
    const float x = transform().position().x;
    if (Modules::runEndless) {
        const int metres = static_cast<int>(x + static_cast<float>(startPoint));
        // -1 marks the first frame. Taking the current metres as the base keeps a carried-over
        // distance from being reported as newly run.
        if (lastd == -1) lastd = metres;
        if (page) page->UpdateMetter(metres);
        // A frame with no gain has nothing to add (and each report saves the counter).
        if (const int gained = metres - lastd; gained != 0) {
            // Metres go to one task, chosen by what the hero rides. The cut to whole metres means
            // that moving from 10.9 to 11.0 reports 1, and the next report waits for 12.
            if (usingBird) Achievements::CheckTaskRunStupidBird(gained);
            else if (usingFlyingCarpet) Achievements::CheckTaskRunFlying(gained);
            else if (usingRhino) Achievements::CheckTaskRunRhino(gained);
            else if (usingSkateboard) Achievements::CheckTaskRunSkateboard(gained);
            else Achievements::CheckTaskRunMarathon(gained);
        }
        lastd = metres;
    } else if (page && GroundController::Instance && GroundController::Instance->mapLenght > 0) {
        // Progress in percent of the map: x 50 on a map of 200 shows 25. The length test above
        // guards the division.
        page->UpdateProcess(x / GroundController::Instance->mapLenght * 100);
    }
}

void PlayerController::Update() {
    if (!rigid) return;
    UpdateProgress();
    UpdateRunSpeed();
    // A lucky charm, a rhino or a skateboard can absorb this call and leave the hero alive. The
    // check then fires again on the next frame, until the state is Dead.
    if (playerStates != PlayerStates::Dead && transform().position().y < kOutOfWorldY) Dead("Fall");
    if (usingVines) SlideDownVine();
    // The carpet skips the state handler, which would overwrite the velocity that Draging sets.
    // Gravity is held at 0 so the hero hangs where the finger left it.
    if (usingFlyingCarpet) {
        SetGravityScale(0);
        Play("flying_carpet", true);
        return;
    }
    UpdateByState();
    if (parachute) SetActive(parachute, playerStates == PlayerStates::Parachute);
    // The riding animations are asked for after the state handler, so they win over a run or jump
    // animation it may have started this frame.
    if (usingBird) Play("monkey_riding_bird", true);
    if (usingSkateboard) Play("windsurfing", true);
    if (usingRhino) Play("monkey_riding", true);
    if (IsActive(flyingCarpet)) SetGravityScale(1);
    if (fxSurt) SetActive(fxSurt, playerStates == PlayerStates::Surf);
    DataManager* dm = DataManager::Instance;
    PagePlay* page = pagePlay.Get();
    // Here OnShowTutorial set to true means the hint is hidden and may be shown again:
    // UpdateSuftProcess requires it and clears it when showing. The hint goes away once the surf
    // is spent or the level is over.
    if (Modules::levelRun == 1 && (!canbeSuft || isCompleted) && dm && !dm->OnShowTutorial && page) {
        if (page->tutorial) page->tutorial->SetActive(false);
        dm->OnShowTutorial = true;
    }
}

void PlayerController::UpdateByState() {
    // Read before the cases below write velocity. Zero or less means the hero has stopped rising,
    // which is when landing is looked for.
    const float vy = Velocity().y;
    switch (playerStates) {
        case PlayerStates::Jump:
            // On a rope the run's speed drives the swing until the rope has turned well up;
            // pressed on past that, it spun the rope up to 125 degrees, past level, and flung
            // the hero high at the let-go. From there the swing's own momentum carries it.
            if (!usingVines || RopeTurn() < vinePushTurn) SetHorizontal(MoveSpeed());
            if (vy <= 0 && !usingVines && !isWaitingBird) {
                // On the bird, Run ends the ride if the hero touches ground. In the air it falls
                // through to FloatingAnimator, which leaves riders alone.
                if (usingBird) Run();
                else CheckJumpDown();
            }
            break;
        case PlayerStates::Parachute:
            SetHorizontal(MoveSpeed());
            // Set every frame because other paths put gravity back to 1. The glide lasts until Run
            // finds ground or the input is released.
            SetGravityScale(parachuteScale);
            if (vy <= 0) Run();
            break;
        case PlayerStates::Down:
            SetHorizontal(MoveSpeed());
            // Roll is retried each frame until ground is near, because out of reach it leaves the
            // state at Down. isRolling stops a second start while the roll plays.
            if (vy <= 0 && !isRolling) Roll();
            break;
        case PlayerStates::Surf:
            // Vertical speed is zeroed every frame, so the surf holds its height over gaps and
            // water.
            SetVelocity({speedSuft, 0});
            Play("Surfing", true);
            break;
        case PlayerStates::Dead:
            // After the level's end the hero runs on out of view. Once CheckLevelEnd's timer
            // clears isCompleted, the other branch stops it.
            if (isCompleted) {
                Play("run", true, 1.5f);
                SetHorizontal(runSpeed);
            } else {
                SetHorizontal(0);
            }
            break;
        case PlayerStates::Idle:
            SetHorizontal(0);
            break;
        case PlayerStates::Run:
        case PlayerStates::Fall:
            SetHorizontal(MoveSpeed());
            Run();
            break;
    }
}

// ---------------------------------------------------------------- running and landing

void PlayerController::Run() {
    // States that have their own way out are left alone here: Roll finishes a drop, LetGoOfVine a
    // rope, and UsingRevival a death. Calling Run during them is harmless, which is why it can be
    // called every frame.
    if (playerStates == PlayerStates::Dead || playerStates == PlayerStates::Down || usingFlyingCarpet ||
        isRolling || usingVines || isWaitingBird)
        return;
    // Without ground the state stays as it is, so a hero running off a ledge keeps the Run state
    // while it falls.
    if (!isGrounded()) {
        FloatingAnimator();
        return;
    }
    if (!usingSkateboard && !usingRhino) Play("run", true, 1.5f + updateSpeed * 0.2f);
    playerStates = PlayerStates::Run;
    SetGravityScale(1);
    // Touching the ground ends a bird ride, except in the boarding second, which the first test
    // already turned away.
    if (usingBird) CancelBird(false, false);
    if (usingSkateboard) PlayBoardBySurface();
}

void PlayerController::FloatingAnimator() {
    if (usingSkateboard || usingRhino || usingBird || usingFlyingCarpet || usingVines || isRolling ||
        playerStates == PlayerStates::Surf || playerStates == PlayerStates::Dead)
        return;
    // Run and FloatingAnimator call each other, but on opposite ground results: Run comes here
    // when off the ground, and this goes back when on it. Changing one of the two tests alone
    // could make them loop.
    const bool grounded = isGrounded();
    if (playerStates == PlayerStates::Jump && !grounded) Play("jump", true);
    else if (grounded) Run();
}

void PlayerController::CheckJumpDown() {
    if (playerStates != PlayerStates::Jump || !isGroundedToRun()) return;
    // A rider lands without the landing animation: the riding one is asked for every frame,
    // which would put the landing's end off for as long as the ride lasts.
    if (usingSkateboard || usingRhino) {
        // Riders wait for real contact, whereas the landing animation below starts already on the
        // longer ray.
        if (isGrounded()) Run();
        return;
    }
    Play("jump_ down_2", false, 1, [this] {
        // Cleared before Run, which does nothing while a roll is marked.
        isRolling = false;
        Run();
    });
}

// ---------------------------------------------------------------- jumping

void PlayerController::Jump() {
    if (playerStates == PlayerStates::Dead) return;
    isRolling = false;
    // A flap has its own speed and needs no ground under it. The ordinary jump below still asks
    // for ground or a spare air jump.
    if (usingBird && !isGrounded()) Jump(jumpSpeedBird);  // a flap
    if (usingFlyingCarpet) return;
    const bool grounded = isGrounded();
    if (!grounded) {
        // A ground jump leaves jumpCount at 1, so one more is allowed in the air. That one raises
        // it to 2, and a third press is refused until the hero jumps from the ground again.
        const bool extra = (usingApple && jumpCount < 2) || (Modules::airBounce && jumpCount <= 1);
        if (!extra) return;
    }
    SetVelocity({Velocity().x, 0});
    SetGravityScale(1);
    // Reset before the call, because Jump(float) reads the old count to choose the animation and
    // then adds one.
    if (grounded) jumpCount = 0;
    Jump(usingSkateboard || usingRhino ? jumpSpeed + 3 : jumpSpeed);
}

void PlayerController::Jump(float v) {
    if (playerStates == PlayerStates::Surf || playerStates == PlayerStates::Dead || usingFlyingCarpet) return;
    // Zero stands for the normal jump speed.
    if (v == 0) v = jumpSpeed;
    SetVelocity({Velocity().x, v});
    playerStates = PlayerStates::Jump;
    const int previous = jumpCount++;
    if (!usingSkateboard && !usingRhino && !usingBird) {
        // Tested when an animation finishes, not when it starts: by then the hero may have landed,
        // opened the parachute or begun to roll, and the airborne loop would cover that.
        auto stillFlying = [this] {
            return !isGrounded() && playerStates == PlayerStates::Jump && !isRolling;
        };
        if (previous == 0) {
            Play("jump_up", false, 1, [this, stillFlying] {
                if (stillFlying()) Play("jump", true);
            });
        } else if (usingApple || Modules::airBounce) {
            if (isGrounded()) return;
            Play("jump_down", false, 1.45f, [this, stillFlying] {
                if (stillFlying()) Play("jump_down", false, 1.45f);
            });
            return;
        } else {
            Play("jump_down", false, 1.25f, [this, stillFlying] {
                if (stillFlying()) Play("jump", false, 1);
            });
        }
    }
    if (usingSkateboard) BoardTrick();
    PlaySound(soundJump);
}

void PlayerController::Parachute() {
    if (usingBird || usingFlyingCarpet || usingRhino || usingSkateboard || usingVines) return;
    // Opens only in a jump that has stopped rising. Update then shows the parachute object and
    // applies its lighter gravity.
    if (playerStates != PlayerStates::Jump || isGrounded() || Velocity().y > 0) return;
    Play("fly", true, 1.5f);
    playerStates = PlayerStates::Parachute;
    // The fall so far is wiped out, so the glide starts level however fast the hero was dropping.
    SetVelocity({MoveSpeed(), 0});
}

void PlayerController::InputRelease() {
    if (usingFlyingCarpet) {
        // Stops the climb or dive that Draging set. With gravity at 0 nothing else would end it.
        SetVelocity({Velocity().x, 0});
        return;
    }
    // Letting go of the parachute starts a gentle fall. In the air, the lines below then put the
    // state back to Jump, which makes Update hide the parachute, and restore gravity.
    if (playerStates == PlayerStates::Parachute) SetVelocity({Velocity().x, -1});
    if (isGrounded()) {
        Run();
    } else {
        playerStates = PlayerStates::Jump;
        FloatingAnimator();
        SetGravityScale(usingBird ? 0.5f : 1);
    }
}

void PlayerController::InputDrag(Direction direction) {
    if (direction == Direction::RIGHT) Surf(false);
    else if (direction == Direction::DOWN) Down();
}

void PlayerController::Draging(Vector2 point) {
    if (!rigid) return;
    // The climb is proportional to the distance to the finger, so it slows as the hero gets there:
    // with a sensitivity of 3, a point 2 units above gives 6 upwards and one level with the body
    // gives 0.
    SetVelocity({runSpeed + addRate, (point.y - rigid->position().y) * flyingSensitivity});
}

// ---------------------------------------------------------------- dropping and rolling

void PlayerController::Down() {
    if (usingFlyingCarpet || usingBird || playerStates == PlayerStates::Down ||
        playerStates == PlayerStates::Surf || playerStates == PlayerStates::Dead)
        return;
    if (groundCheck) {
        // Looks up to 25 units down for what the hero would land on. Only a platform with an
        // effector can be opened; over solid ground the move is just a fast drop.
        const RaycastHit2D hit =
            Physics2D::Raycast(groundCheck->transform().position().xy(), {0, -1}, 25, whatIsGround);
        GameObject* platform = hit ? hit.collider->gameObject() : nullptr;
        if (auto* effector = platform ? platform->GetComponent<PlatformEffector2D>() : nullptr) {
            auto* pass = platform->GetComponent<EffectorPassThrough>();
            if (pass) {
                // Holds the pass-through back from restoring the mask while the hero drops,
                // otherwise the platform could close again before he is through it.
                pass->resetMask = false;
                pass->wasEnable = true;
            }
            effector->RemoveLayers(Layers::Mask({"Player", "Skateboard", "Transform"}));
            PlaySound(soundDown);
            // The pass-through closes the platform again once it may look after the mask.
            DelayAction(1, [pass = Handle<EffectorPassThrough>(pass)] {
                if (pass) pass->resetMask = true;
            });
        }
    }
    playerStates = PlayerStates::Down;
    // Five times the normal pull until Roll finds ground and sets it back to 1.
    SetGravityScale(5);
}

void PlayerController::Roll() {
    // Still too high: the state stays Down and the frame update tries again.
    if (!isGroundedToRun()) {
        FloatingAnimator();
        return;
    }
    if (usingSkateboard || usingRhino) {
        // Riders do not roll, so their drop ends here at once.
        playerStates = PlayerStates::Run;
    } else {
        Play("jump_down", true, 1.25f);
        isRolling = true;
        // An earlier roll's end would otherwise stop this one before its 0.75 seconds are up.
        rollAction_->Cancel();
        *rollAction_ = DelayAction(0.75f, [this] {
            // A surf begun during the roll keeps its state and just loses the mark. A jump has
            // already cleared the mark, so nothing happens. A dead hero is left as he is, and
            // revival clears the mark.
            if (playerStates == PlayerStates::Surf) {
                isRolling = false;
            } else if (playerStates != PlayerStates::Dead && isRolling) {
                playerStates = PlayerStates::Run;
                isRolling = false;
                FloatingAnimator();
            }
        });
    }
    SetGravityScale(1);
    if (usingBird) CancelBird(false, false);
}

void PlayerController::CutRate(float cut, float inTime) {
    // The latest call sets both the cut and its length. Without the cancel, an older timer would
    // lift the new cut early.
    cutRate = cut;
    cutRateAction_->Cancel();
    *cutRateAction_ = DelayAction(inTime, [this] { cutRate = 0; });
}

// ---------------------------------------------------------------- vines and water

HingeJoint2D* PlayerController::Hinge() const { return GetComponent<HingeJoint2D>(); }

void PlayerController::ChangeToVines(Rigidbody2D* vine) {
    // The rope last held is refused, so a hero who has just let go and still touches it is not
    // caught again.
    if (!vine || playerStates == PlayerStates::Dead || vine == lastVines.Get()) return;
    lastVines = vine;
    // A glide ends on the rope: its light gravity would fling the hero off the screen at the let-go.
    if (playerStates == PlayerStates::Parachute) playerStates = PlayerStates::Jump;
    SetGravityScale(1);
    // A static or kinematic body does not react to the hinge, so the rope could not swing under
    // the hero's weight.
    vine->SetBodyType(RigidbodyType2D::Dynamic);
    if (HingeJoint2D* hinge = Hinge()) {
        // The anchor is set before the joint is enabled, so the hinge does not pull the hero
        // towards the hold point of an earlier rope.
        hinge->SetConnectedAnchor(RopePoint(vine, hinge->anchor()));
        hinge->SetConnectedBody(vine);
        hinge->SetEnabled(true);
    }
    usingVines = true;
    addRate = speedXVines;
    if (PagePlay* page = pagePlay.Get()) page->CheckTeeter(1);
    Play("swing", true);
    // The hold lasts half a second. A hero who dies within it stays attached, and UsingRevival
    // lets go instead.
    DelayAction(0.5f, [this] {
        if (playerStates != PlayerStates::Dead) CancelVines();
    });
}

// The hands take the rope where they meet it: on its middle line, within its length.
Vector2 PlayerController::RopePoint(const Rigidbody2D* vine, Vector2 hands) const {
    const Transform& rope = vine->transform();
    // Worked out in the rope's own space, so it holds at any angle. With a box 4 high and centred
    // at y -2, the rope spans -4 to 0: hands at 0.5 are brought down to 0, hands at -1.2 stay.
    Vector2 local = rope.InverseTransformPoint(transform().TransformPoint(hands));
    local.x = 0;
    if (const auto* box = vine->GetComponent<BoxCollider2D>()) {
        const float half = box->size().y / 2;
        local.y = std::clamp(local.y, box->offset().y - half, box->offset().y + half);
        local.x = box->offset().x;
    }
    return local;
}

// The hands slide down the rope under the body's weight until they reach its grip, the knot
// above its loose end. Held where it was caught near the hook, the hero swung on a short
// radius and hardly moved on while the wave came; from the grip the swing carries it.
void PlayerController::SlideDownVine() {
    HingeJoint2D* hinge = Hinge();
    const Rigidbody2D* vine = lastVines.Get();
    const auto* box = vine ? vine->GetComponent<BoxCollider2D>() : nullptr;
    if (!hinge || !hinge->enabled() || !box) return;
    // The grip lies vineLooseEnd above the rope's lower end, but no higher than its middle, so a
    // short rope still has one. Height 4 centred at -2 with a loose end of 0.5 gives -2 - 2 + 0.5
    // = -3.5.
    const float grip = box->offset().y - box->size().y / 2 + std::min(vineLooseEnd, box->size().y / 2);
    Vector2 at = hinge->connectedAnchor();
    // Hands that caught the rope at or below the grip stay there; the slide does not climb.
    if (at.y <= grip) return;
    // The maximum stops a long frame from carrying the hands past the grip.
    at.y = std::max(grip, at.y - vineSlide * Time::deltaTime);
    hinge->SetConnectedAnchor(at);
}

void PlayerController::LateUpdate() {
    // Runs after SlideDownVine has moved the anchor in Update, so the hands are drawn at this
    // frame's hold point.
    if (usingVines) HangFromHands();
}

// On a vine the hero is drawn hanging from his hands: the skeleton moves so that the middle of
// its two hands is at the rope's hold point. The swing sways the arms about the body, and the
// hands slide down the rope a few frames ahead of the body, so drawn where the body is they
// were off the rope by a tenth to a quarter of a unit.
void PlayerController::HangFromHands() {
    GameObject* skeleton = animator ? animator->gameObject() : nullptr;
    const HingeJoint2D* hinge = Hinge();
    const Rigidbody2D* vine = lastVines.Get();
    const auto* art = skeleton ? skeleton->GetComponent<SkeletonAnimation>() : nullptr;
    // The skeleton must be a direct child, because the offset below is in the hero's own space.
    if (!art || skeleton->parent() != gameObject() || !hinge || !vine) return;
    const Affine2* front = art->skeleton().BoneTransform("hand_front");
    const Affine2* back = art->skeleton().BoneTransform("hand_back");
    if (!front || !back) return;
    const Vector2 hands = art->transform().TransformPoint((front->Apply({0, 0}) + back->Apply({0, 0})) * 0.5f);
    const Vector2 hold = vine->transform().TransformPoint(hinge->connectedAnchor());
    // Adds the remaining gap between hold point and hands to the current offset. With hands at (0,
    // 1.1), hold at (0.1, 1.2) and no offset yet, the result is (0.1, 0.1). The hands already
    // include the current offset, so once they meet the rope the gap is zero and nothing builds
    // up.
    DrawHeroAt(drawnAt_ + transform().InverseTransformPoint(hold) - transform().InverseTransformPoint(hands));
}

float PlayerController::RopeTurn() const {
    const Rigidbody2D* vine = lastVines.Get();
    // The sign is dropped so both swing directions count alike. Without a rope the turn is 0,
    // which leaves the run's push on.
    return vine ? std::fabs(vine->rotation()) : 0;
}

void PlayerController::CancelVines() {
    LetGoOfVine();
    Play("jump", true);
    // A hero already falling gets a lift from the let-go. One still rising keeps the speed of the
    // swing.
    if (Velocity().y < 0) Jump(speedYVines);
}

void PlayerController::LetGoOfVine() {
    if (HingeJoint2D* hinge = Hinge()) {
        hinge->SetEnabled(false);
        hinge->SetConnectedBody(nullptr);
    }
    addRate = 0;
    usingVines = false;
    // seat_ is the rider's seat of the current mount, or zero without one, so this undoes the
    // shifts HangFromHands made.
    DrawHeroAt(seat_);  // back on its feet
}

bool PlayerController::CheckWaterJump() const {
    // True while the bounce is unspent, and also during the second WaitWaterJump opens.
    return (Modules::waterBounce && jumpWaterCount == 0) || isWaitingWaterJump;
}

void PlayerController::WaitWaterJump() {
    isWaitingWaterJump = true;
    // The bounce is counted when the second is over, so repeated water contacts within it belong
    // to the same bounce.
    DelayAction(1, [this] {
        isWaitingWaterJump = false;
        jumpWaterCount++;
    });
}

// ---------------------------------------------------------------- mount and power-up ends

void PlayerController::CancelSkateboard(bool isForced, bool isOverride) {
    // Water stays ground if the hero still has his bounce, even though the board that needed it is
    // gone.
    if (!(Modules::waterBounce && jumpWaterCount == 0)) whatIsGround &= ~LayerBit("Water");
    // Cleared before EndMount, whose hop would otherwise be treated as a board jump, with the
    // board's trick instead of the hero's jump animation.
    usingSkateboard = false;
    SeatOn(nullptr);
    if (bodyCollider) bodyCollider->gameObject()->SetActive(true);
    EndMount(skateboard, *skateboardAction_, isForced, isOverride);
}

void PlayerController::CancelFlyingCarpet(bool /*isForced*/, bool isOverride) {
    SetGravityScale(1);
    // This has to come before EndMount: Jump does nothing while the carpet flag is set, so the hop
    // would be lost.
    usingFlyingCarpet = false;
    EndMount(flyingCarpet, *flyingCarpetAction_, true, isOverride);  // leaving the carpet always hops
}

void PlayerController::CancelRhino(bool isForced, bool isOverride) {
    usingRhino = false;
    SeatOn(nullptr);
    // The body collider was switched off for the ride and must be back before the hero lands.
    if (bodyCollider) bodyCollider->gameObject()->SetActive(true);
    EndMount(Rhino, *rhinoAction_, isForced, isOverride);
}

// What the ends of the skateboard, carpet and rhino share: the mount hidden, its speed and
// pending end gone, a hop off and the normal music unless something replaces it, the
// countdown hidden, no enemy hit left to absorb.
void PlayerController::EndMount(const Handle<GameObject>& mount, TimerHandle& end, bool hop, bool isOverride) {
    SetActive(mount, false);
    addRate = 0;
    end.Cancel();
    if (!isOverride) {
        if (hop) Jump(jumpSpeed);
        NormalMusic();
    }
    if (PagePlay* page = pagePlay.Get()) page->UpdateTimer(0, ItemType::None);
    counterWEnemy = 0;
}

void PlayerController::CancelBird(bool /*isForced*/, bool isOverride) {
    if (isWaitingBird && !isOverride) return;  // the first second of a ride always lasts
    // Takes back the layer the ride removed. If the ride ended before that removal, setting the
    // bit again changes nothing.
    whatIsGround |= LayerBit("Ground-Force");
    usingBird = false;
    if (PagePlay* page = pagePlay.Get()) page->UpdateTimer(0, ItemType::None);
    SetActive(Bird, false);
    // Boarding and ride share this handle, so one cancel stops whichever of the two is pending.
    birdAction_->Cancel();
    if (!isOverride) NormalMusic();
    counterWEnemy = 0;
    SetGravityScale(1);
    isWaitingBird = false;
}

void PlayerController::CancelApple(bool /*isForced*/, bool isOverride) {
    usingApple = false;
    if (!isOverride) NormalMusic();
    // A stale end would later hide the countdown of whatever replaced the apple.
    appleAction_->Cancel();
    if (PagePlay* page = pagePlay.Get()) page->UpdateTimer(0, ItemType::None);
}

void PlayerController::CancelAllTranform(bool isOverride, bool resetBanana) {
    CancelBird(false, isOverride);
    // Unless isOverride is set, this step hops whatever the hero was riding, so a hero who loses a
    // mount to a hit is also thrown upwards.
    CancelFlyingCarpet(false, isOverride);
    CancelRhino(false, isOverride);
    CancelSkateboard(false, isOverride);
    CancelApple(false, isOverride);
    if (HingeJoint2D* hinge = Hinge()) {
        hinge->SetConnectedBody(nullptr);
        hinge->SetEnabled(false);
    }
    if (resetBanana) sBananaCount = 0;
    // Called even when the bananas are kept, so the bar and canbeSuft match the count.
    UpdateSuftProcess();
}

void PlayerController::CancelMagnet() {
    usingMagnet = false;
    SetActive(magnet, false);
    magnetAction_->Cancel();
}

void PlayerController::UsingProtect(bool isReborn, bool useGraphic, float inTime) {
    if (usingProtect && !useGraphic) return;  // a timed shield never cuts a running one short
    usingProtect = true;
    SetActive(protect, true);
    GameObject* graphic = protect && protect->childCount() > 0 ? protect->GetChild(0) : nullptr;
    if (graphic) graphic->SetActive(true);
    // A revival gives 2.5 seconds, a picked-up shield protectTime, -1 the short 1.5 seconds after
    // a ride or surf, and any other value exactly that time with the graphic hidden. Revival is
    // tested first, so although it also passes useGraphic it does not count as a collected shield.
    float duration;
    if (isReborn) {
        duration = 2.5f;
    } else if (useGraphic) {
        duration = protectTime;
        Achievements::CheckTaskCollectProtect(1);
        if (PagePlay* page = pagePlay.Get()) page->CheckGetProtect(1);
    } else if (inTime == -1) {
        duration = 1.5f;
    } else {
        duration = inTime;
        if (graphic) graphic->SetActive(false);
    }
    protectAction_->Cancel();
    *protectAction_ = DelayAction(duration, [this] { CancelProtect(); });
}

void PlayerController::CancelProtect() {
    usingProtect = false;
    SetActive(protect, false);
    protectAction_->Cancel();  // a stale end would cut the next shield short
}

// ---------------------------------------------------------------- surfing and bananas

void PlayerController::Surf(bool isForced) {
    if (playerStates == PlayerStates::Dead || usingFlyingCarpet || (!isForced && !canbeSuft)) return;
    // The bananas are spent before the surf starts. UpdateSuftProcess then clears canbeSuft, so
    // another swipe cannot start a second surf until the bar is full again.
    sBananaCount = 0;
    UpdateSuftProcess();
    playerStates = PlayerStates::Surf;
    if (PagePlay* page = pagePlay.Get()) page->CheckSurfing(1);
    Play("Surfing", true);
    if (fxSurt) {
        fxSurt->SetActive(true);
        fxSurt->transform().SetLocalScale(1);
    }
    PlaySound(soundSuft);
    // Kept for the end of the surf, since the next line overwrites it.
    const Vector2 oldV = Velocity();
    SetVelocity({speedSuft, 0});
    SetGravityScale(0);
    DelayAction(timeSuft, [this, oldV] {
        // A death or the level's end may have stopped the surf earlier, and then this timer must
        // not touch the new state.
        if (playerStates != PlayerStates::Surf) return;
        CancelSuft(oldV);
        UsingProtect(false, false, -1);
    });
}

void PlayerController::CancelSuft(Vector2 oldV) {
    SetGravityScale(1);
    if (isGrounded()) {
        Run();
    } else {
        // A hero who was falling falls on at his old speed. One who was rising does not get the
        // rise back and drops from the surf's height.
        if (oldV.y < 0) SetVelocity(oldV);
        playerStates = PlayerStates::Jump;
    }
    if (fxSurt) DelayAction(0.3f, [this] { SetActive(fxSurt, false); });
}

void PlayerController::UpdateSuftProcess() {
    const int require = std::max(sBananaRequire, 1);
    // Bananas beyond a full bar are not saved up: with 50 required, 49 plus 6 is kept as 50.
    sBananaCount = std::min(sBananaCount, require);
    const float fraction = static_cast<float>(sBananaCount) / static_cast<float>(require);
    PagePlay* page = pagePlay.Get();
    if (page) page->UpdateSuft(fraction);
    // The wave follows the bar: with 50 required, 20 bananas pass 1, 38 pass 2, a full bar 3, and
    // anything less than 20 passes -1.
    if (Enemy* wave = Enemy::Wave) wave->WaveTeleport(fraction >= 1 ? 3 : fraction >= 0.75f ? 2 : fraction >= 0.4f ? 1 : -1);
    canbeSuft = sBananaCount >= require;
    DataManager* dm = DataManager::Instance;
    if (Modules::levelRun == 1 && canbeSuft && !usingFlyingCarpet && !Modules::runEndless &&
        !Modules::firstTutorial && dm && dm->numberTutorial <= 2 && dm->OnShowTutorial) {
        // Cleared so later bananas do not show the hint again while it is up. Starting from 0, the
        // counter allows three showings, and the third saves the tutorial as done.
        dm->OnShowTutorial = false;
        if (page && page->tutorial) page->tutorial->SetActive(true);
        dm->numberTutorial++;
        if (dm->numberTutorial > 2) {
            Modules::firstTutorial = true;
            SaveLoad::SaveFirstTutorial();
        }
    }
}

void PlayerController::EatBanana() {
    // The two bonuses add up and do not multiply: one banana is worth 1, with either bonus 2, with
    // both 3.
    const int value = 1 + (usingX2Banana ? 1 : 0) + (Modules::goldenBanana ? 1 : 0);
    if (PagePlay* page = pagePlay.Get()) {
        page->UpdateCoin(value);
        page->CheckCollectBanana(value);
    }
    sBananaCount += value;
    UpdateSuftProcess();
}

void PlayerController::EatBananaBunch() {
    // Three times a single banana, so 3, 6 or 9.
    const int value = 3 * (1 + (usingX2Banana ? 1 : 0) + (Modules::goldenBanana ? 1 : 0));
    if (PagePlay* page = pagePlay.Get()) {
        page->UpdateCoin(value);
        page->CheckCollectBanana(value);
    }
    sBananaCount += value;
    UpdateSuftProcess();
}

// ---------------------------------------------------------------- death, revival, level end

void PlayerController::Dead(const std::string& type) {
    if (Modules::luckyCharm && totalLuckyCharm > 0) {
        // A brief shield without its graphic, so the same obstacle does not hit again on the next
        // frame.
        UsingProtect(false, false, 0.5f);
        totalLuckyCharm -= 1;
        // Saved from the wave, the hero surfs away from it; half a second alone would not do.
        if (type == "Wave") Surf(true);
        return;
    }
    if (usingRhino) {  // the rhino takes the blow
        CancelAllTranform(false, false);
        return;
    }
    // Remembered first, because the cancel below clears the flag. A hit on the board costs the
    // board and not the hero.
    const bool onSkateboard = usingSkateboard;
    CancelAllTranform(false, false);
    if (onSkateboard || playerStates == PlayerStates::Dead) return;
    // The second pass empties the banana bar and also ends a bird still in its boarding second,
    // which the first pass has to leave alone.
    CancelAllTranform(true, true);
    CancelMagnet();
    CancelProtect();
    Log::Debug("call dead by " + type);
    // DeathLook does more than name an animation: it may also lower the draw order or play a cry.
    Play(DeathLook(type), false, 1, [this] {
        Log::Debug("recall");
        if (PagePlay* page = pagePlay.Get()) {
            page->ShowSaveLevel();
            page->timePlay = Time::time - lastTime;
        }
    });
    // Set after the cancels, since the hop in the first pass would put the state back to Jump.
    playerStates = PlayerStates::Dead;
    SetVelocity({0, -5});
}

void PlayerController::UsingRevival() {
    DelayAction(0, [this] {
        // Must come first: Surf and Run below both refuse a dead hero.
        playerStates = PlayerStates::Run;
        Play("run", true);
        // Undoes the lowered order of a death in the river or the wave.
        SetSkeletonDrawOrder(2);
        SetGravityScale(1);
        SetVelocity({0, 0});
        const Vector3 p = transform().localPosition();
        transform().SetLocalPosition({p.x, 1.5f, p.z});
        // Died on a rope before its let-go came (the let-go waits on a living hero): let go now.
        if (usingVines) LetGoOfVine();
        if (groundCheck &&
            Physics2D::Raycast(groundCheck->transform().position().xy(), {0, -1}, 25, Layers::Mask({"Water"}))) {
            Surf(true);  // revived over water: surf out of it
            Log::Debug("call suf");
        }
        Run();
        UsingProtect(true, true, -1);
        isRolling = false;
        if (Enemy* wave = Enemy::Wave) {  // the wave starts again half a screen behind
            const Camera* cam = Camera::main();
            const Vector3 w = wave->transform().position();
            wave->transform().SetPosition({transform().position().x - (cam ? cam->orthographicSize : 0), w.y, w.z});
            wave->WaveTeleport(-1);
        }
        PlaySound(soundReborn);
    });
}

// Enter and Stay both lead to the check. The first success sets the state to Dead, which turns
// later calls away, so the end runs once while the hero stays inside the trigger.
void PlayerController::OnTriggerEnter2D(Collider2D* other) { CheckLevelEnd(other); }
void PlayerController::OnTriggerStay2D(Collider2D* other) { CheckLevelEnd(other); }

void PlayerController::CheckLevelEnd(Collider2D* other) {
    if (!other || playerStates == PlayerStates::Dead) return;
    if (!other->gameObject()->CompareTag("EndGame")) return;
    isCompleted = true;
    CancelAllTranform(true, false);
    // Restores gravity in case he arrived surfing; the zero vector means no old fall is given
    // back. It may set Run or Jump, so Dead has to be set after it.
    CancelSuft({0, 0});
    playerStates = PlayerStates::Dead;  // runs out at runSpeed, see the frame update
    SetGravityScale(1);
    PagePlay* page = pagePlay.Get();
    if (page) page->timePlay = Time::time - lastTime;
    DelayAction(4, [this] {
        // Looked up again because the page may be gone after four seconds.
        PagePlay* page = pagePlay.Get();
        if (Modules::levelRun == 72 && page) page->ShowCongrateLevel72();
        if (DataManager::Instance) DataManager::Instance->game_Finish = GAME_FINISH::Victory;
        // Gives 0 or 1, an even chance between the plain result page and the lucky spin.
        const int r = Random::Range(2);
        Log::Debug("spin: " + std::to_string(r));
        if (page) {
            if (r == 1) page->ShowCompleteLevel();
            else page->ShowPopupLuckySpin();
        }
        playerStates = PlayerStates::Dead;
        // With this cleared, the Dead state stops the hero where he is.
        isCompleted = false;
    });
}

// ---------------------------------------------------------------- helpers

Vector2 PlayerController::Velocity() const { return rigid ? rigid->velocity() : Vector2{}; }

void PlayerController::SetVelocity(Vector2 v) {
    if (rigid) rigid->SetVelocity(v);
}

// Keeps the vertical speed, so running does not disturb a jump or fall.
void PlayerController::SetHorizontal(float vx) { SetVelocity({vx, Velocity().y}); }

void PlayerController::SetGravityScale(float s) {
    if (rigid) rigid->SetGravityScale(s);
}

float PlayerController::Play(const std::string& name, bool loop, float speed, std::function<void()> action) {
    AnimationControl* a = animator.Get();
    // Without an animator the result is 0 and the action is dropped, so what callers hang on an
    // animation's end does not happen.
    return a ? a->Play(name, loop, speed, std::move(action)) : 0;
}

void PlayerController::PlaySound(const AudioClipRef& clip) const {
    if (!clip) return;
    const Camera* cam = Camera::main();
    const Vector3 at = cam ? cam->transform().position() : transform().position();
    AudioSource::PlayClipAtPoint(clip, at, static_cast<float>(Modules::soundSetting));
}

void PlayerController::SetActive(const Handle<GameObject>& obj, bool active) {
    // Called every frame for some parts, so an object already in the wanted state is left alone.
    if (GameObject* g = obj.Get(); g && g->activeSelf() != active) g->SetActive(active);
}

bool PlayerController::IsActive(const Handle<GameObject>& obj) const {
    const GameObject* g = obj.Get();
    return g && g->activeSelf();
}

void PlayerController::SetSkeletonDrawOrder(int order) {
    if (AnimationControl* a = animator.Get()) a->SetDrawOrder(order);
}

// Ending a mount or the apple by itself brings the normal music back; a replacement keeps it.
void PlayerController::NormalMusic() {
    if (SoundsInGame* music = SoundsInGame::Instance) music->ChangeSound(false);
}

// A mount that says where the rider sits ("Seat", in the mount's space) lifts the hero's
// skeleton there, and the shield and magnet the rider wears with it; the hero's body and
// ground check stay at its feet on the ground.
void PlayerController::SeatOn(const GameObject* mount) {
    // The seat is the sum of two local positions, so the mount has to be a direct child, unrotated
    // and unscaled. A mount at (0, 0.2) with its seat at (0.1, 0.6) gives (0.1, 0.8). No mount, or
    // one without a seat, gives zero: the hero on its feet.
    Vector2 seat{};
    if (const GameObject* s = mount ? mount->FindChild("Seat") : nullptr)
        seat = mount->transform().localPosition().xy() + s->transform().localPosition().xy();
    seat_ = seat;
    DrawHeroAt(seat);
}

// Moves the drawn hero, its skeleton and the shield and magnet it wears, to `at` from its feet.
void PlayerController::DrawHeroAt(Vector2 at) {
    GameObject* skeleton = animator ? animator->gameObject() : nullptr;
    if (!skeleton || skeleton->parent() != gameObject()) return;
    skeleton->transform().SetLocalPosition(Vector3{at});
    // The skeleton is placed outright, but the shield and magnet move by the difference and so
    // keep their own offsets. Going from (0, 0.8) back to zero moves them down by 0.8. drawnAt_
    // must stay in step with the skeleton for this to hold.
    const Vector3 shift{at - drawnAt_};
    drawnAt_ = at;
    for (GameObject* worn : {protect.Get(), magnet.Get()})
        if (worn) worn->transform().SetLocalPosition(worn->transform().localPosition() + shift);
}

// Water and the wave sink the hero behind the scenery; blows of stone, doors and gorillas
// fling it or knock it flat, with a cry; anything else (fire, spiders, natives, moles)
// drops it on its back.
std::string PlayerController::DeathLook(const std::string& type) {
    if (type == "River" || type == "Wave") {
        // Stays lowered until UsingRevival or ResetState sets it back to 2.
        SetSkeletonDrawOrder(-7);
        return "die4";
    }
    for (const char* blow : {"Rock", "StoneColumn", "RollingStone", "Gorilla", "GorillaBack", "Door"}) {
        if (type != blow) continue;
        // The test matters: front() on an empty list is undefined behaviour.
        if (!deadClips.empty()) PlaySound(deadClips.front());
        return Random::Range(2) == 0 ? "die2" : "die3";
    }
    return "die1";
}

// The board's own skeleton, on the skateboard object.
void PlayerController::PlayBoard(const std::string& name, bool loop) {
    if (!skateboard) return;
    if (auto* board = skateboard->GetComponentInChildren<AnimationControl>()) board->Play(name, loop, 1, {});
}

void PlayerController::PlayBoardBySurface() {
    if (!groundCheck) return;
    const RaycastHit2D hit = Physics2D::Raycast(groundCheck->transform().position().xy(), {0, -1}, 0.5f, whatIsGround);
    // Finding nothing within half a unit counts as ground.
    PlayBoard(hit && hit.gameObject->CompareTag("Water") ? "water" : "ground", true);
}

void PlayerController::BoardTrick() {
    auto* board = skateboard ? skateboard->GetComponentInChildren<AnimationControl>() : nullptr;
    if (!board) return;
    // Either trick with equal chance. The returned length times the board's way back below.
    const float t = board->Play(Random::Value() <= 0.5f ? "xoay1" : "xoay2", false, 1, {});
    if (t <= 0 || skateboard->childCount() == 0) return;
    // A handle, because the skateboard may be gone before the trick ends.
    Handle<GameObject> deck = skateboard->GetChild(0);
    DOLocalMoveY(deck->transform(), -0.3f, 0.5f);
    DelayAction(t, [this, deck] {
        // Raised again even if the ride has ended, otherwise the next ride would start with a
        // lowered deck. Only the follow-up animation depends on still riding.
        if (deck) DOLocalMoveY(deck->transform(), 0, 0.5f);
        if (!usingSkateboard) return;
        if (!isGrounded()) PlayBoard("jump", true);
        else PlayBoardBySurface();
    });
}
