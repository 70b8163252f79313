#pragma once
// The hero: its body, its movement states, run speed, jumps, gliding, drops, rolls, vines,
// surfing, death, revival and the level end, and the mount and power-up flags the rest of
// the game reads. Touches reach it through InputManager; world objects call it through
// `Instance`. Every frame it sets its own horizontal velocity and reports progress to
// PagePlay. Timed rules run as the hero's own game-time actions, so pausing holds them.
#include <functional>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class AnimationControl;
class Collider2D;
class HingeJoint2D;
class PagePlay;
class Rigidbody2D;

struct PlayerControllerDefaults {
    Vector2 gravity{0, -20};
    float jumpSpeed = 11;       // apex about 3 units under gravity 20
    float distanceSteps = 500;  // endless metres per speed step
    std::vector<float> runSpeeds{6, 6.5f, 7, 7.5f, 8, 8.5f, 9};
    float timeSuft = 1;
    float speedSuft = 5;
    int sBananaRequire = 5;
    float groundedRadius = 0.15f;
    std::vector<std::string> whatIsGround{"Ground", "Ground-Force"};
    float parachuteScale = 0.05f;
    float rhinoTime = 10, rhinoRadius = 1, rAddSpeed = 1;
    float appleTime = 10;
    float x2BananaTime = 10;
    float skaterboardTime = 10, sAddSpeed = 1;
    float birdTime = 10, jumpSpeedBird = 5;
    float flyingSensitivity = 2, flyingTime = 10, fAddSpeed = 1;
    float protectTime = 10;
    float magnetTime = 10;
    float speedXVines = 2;      // a swing carries the hero forward a little faster
    float speedYVines = 10;     // the lift when a swing lets go while falling
    float vineSlide = 16;       // units a second the hands slide down a rope caught above its grip
    float vinePushTurn = 60;    // degrees: the run's speed drives a swing until the rope has turned this far
    float vineLooseEnd = 0.7f;  // the grip, a knot this far above the rope's end: the end below it hangs loose
    int lastd = -1;
    std::string soundJump = "Sounds/jump", soundSuft = "Sounds/surf", soundDown = "Sounds/roll",
                soundReborn = "Sounds/revive", soundFail = "Sounds/level_failed",
                soundComplete = "Sounds/level_complete";
    std::vector<std::string> deadClips{"Sounds/dead_1", "Sounds/dead_2", "Sounds/dead_3"};
};

class PlayerController : public ComponentT<PlayerController> {
public:
    static inline PlayerController* Instance = nullptr;

    Handle<Rigidbody2D> rigid;
    Vector2 gravity = PlayerControllerDefaults{}.gravity;
    PlayerStates playerStates = PlayerStates::Idle;
    float runSpeed = 0;
    float jumpSpeed = PlayerControllerDefaults{}.jumpSpeed;
    float distanceSteps = PlayerControllerDefaults{}.distanceSteps;
    std::vector<float> runSpeeds = PlayerControllerDefaults{}.runSpeeds;
    Handle<AnimationControl> animator;
    bool haveKey = false;
    bool haveBox = false;
    bool canbeSuft = false;
    Handle<GameObject> fxSurt;
    float timeSuft = PlayerControllerDefaults{}.timeSuft;
    float speedSuft = PlayerControllerDefaults{}.speedSuft;
    int sBananaRequire = PlayerControllerDefaults{}.sBananaRequire;
    int sBananaCount = 0;
    Handle<GameObject> groundCheck;  // its transform is the point below the feet
    float groundedRadius = PlayerControllerDefaults{}.groundedRadius;
    int whatIsGround;
    Handle<Collider2D> bodyCollider;
    float parachuteScale = PlayerControllerDefaults{}.parachuteScale;
    Handle<GameObject> parachute;
    std::vector<std::string> parachutes;
    bool usingRhino = false;
    Handle<GameObject> Rhino;
    float rhinoTime = PlayerControllerDefaults{}.rhinoTime;
    float rhinoRadius = PlayerControllerDefaults{}.rhinoRadius;
    float rAddSpeed = PlayerControllerDefaults{}.rAddSpeed;
    bool usingApple = false;
    float appleTime = PlayerControllerDefaults{}.appleTime;
    bool usingX2Banana = false;
    float x2BananaTime = PlayerControllerDefaults{}.x2BananaTime;
    bool usingSkateboard = false;
    Handle<GameObject> skateboard;
    float skaterboardTime = PlayerControllerDefaults{}.skaterboardTime;
    float sAddSpeed = PlayerControllerDefaults{}.sAddSpeed;
    bool usingBird = false;
    Handle<GameObject> Bird;
    float birdTime = PlayerControllerDefaults{}.birdTime;
    float jumpSpeedBird = PlayerControllerDefaults{}.jumpSpeedBird;
    bool usingFlyingCarpet = false;
    Handle<GameObject> flyingCarpet;
    float flyingSensitivity = PlayerControllerDefaults{}.flyingSensitivity;
    float flyingTime = PlayerControllerDefaults{}.flyingTime;
    float fAddSpeed = PlayerControllerDefaults{}.fAddSpeed;
    bool usingProtect = false;
    Handle<GameObject> protect;
    float protectTime = PlayerControllerDefaults{}.protectTime;
    bool usingMagnet = false;
    Handle<GameObject> magnet;
    float magnetTime = PlayerControllerDefaults{}.magnetTime;
    bool usingVines = false;
    float speedXVines = PlayerControllerDefaults{}.speedXVines;
    float speedYVines = PlayerControllerDefaults{}.speedYVines;
    float vineSlide = PlayerControllerDefaults{}.vineSlide;
    float vineLooseEnd = PlayerControllerDefaults{}.vineLooseEnd;
    float vinePushTurn = PlayerControllerDefaults{}.vinePushTurn;
    AudioClipRef soundJump, soundSuft, soundDown, soundReborn;
    std::vector<AudioClipRef> deadClips;
    AudioClipRef soundFail, soundComplete;
    float updateSpeed = 0;
    Handle<PagePlay> pagePlay;
    int startPoint = 0;
    float lastTime = 0;
    float totalLuckyCharm = 0;
    float counterWObstacle = 0, counterWEnemy = 0;
    int lastd = PlayerControllerDefaults{}.lastd;
    float cutRate = 0;
    float addRate = 0;
    bool isRolling = false;
    int jumpCount = 0;
    int jumpWaterCount = 0;
    bool isWaitingWaterJump = false;
    Handle<Rigidbody2D> lastVines;
    bool isWaitingBird = false;
    bool isCompleted = false;

    PlayerController();
    PlayerController(const PlayerController&) = default;
    ~PlayerController() override;

    // Surfing, on the skateboard, carpet or rhino, or shielded: obstacles and enemies it hits
    // are broken or beaten instead of killing it.
    bool BreaksWhatItHits() const {
        return playerStates == PlayerStates::Surf || usingSkateboard || usingFlyingCarpet || usingRhino || usingProtect;
    }
    bool isGrounded() const;
    bool isGroundedToRun() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;
    void RemapReferences(const ReferenceMap& map) override;
    // Numbers, the layer names of "whatIsGround" and sound names ("soundJump": "Sounds/jump").
    void ReadFields(const nlohmann::json& fields) override;

    void ResetState();

    // Input.
    void Jump();
    void Parachute();
    void InputRelease();
    void Run();
    void InputDrag(Direction direction);
    void Draging(Vector2 point);

    // World objects and screens.
    void Jump(float v);
    void CutRate(float cut, float inTime);
    void ChangeToVines(Rigidbody2D* vine);
    void CancelVines();
    void LetGoOfVine();  // the hinge off and the rope's flags down, with no jump
    void SlideDownVine();
    float RopeTurn() const;  // degrees the held rope has turned from hanging
    bool CheckWaterJump() const;
    void WaitWaterJump();

    // Mounts and power-ups.
    void ChangeToSkateboard();
    void ChangeToFlyingCarpet();
    void ChangeToRhino();
    void ChangeToBird();
    void ChangeToApple();
    void UsingMagnet();
    void UsingX2Banana();
    void SetCounterCollision(ItemType type);           // a mount's hits to absorb, by upgrade level
    void UpdateCounterCollision(const std::string& type);  // "obstacle" or "enemy"
    void CancelSkateboard(bool isForced, bool isOverride);
    void CancelFlyingCarpet(bool isForced, bool isOverride);
    void CancelRhino(bool isForced, bool isOverride);
    void CancelBird(bool isForced, bool isOverride);
    void CancelApple(bool isForced, bool isOverride);
    void CancelAllTranform(bool isOverride, bool resetBanana);
    void CancelMagnet();
    void UsingProtect(bool isReborn, bool useGraphic, float inTime);
    void CancelProtect();

    // Surfing, bananas, death, revival.
    void Surf(bool isForced);
    void CancelSuft(Vector2 oldV);
    void UpdateSuftProcess();
    void EatBanana();
    void EatBananaBunch();
    void EatWatermelon() {}
    void Dead(const std::string& type);
    void UsingRevival();

    // Parts of the frame and of the states, public for the input and tests.
    void FloatingAnimator();
    void CheckJumpDown();
    void Down();
    void Roll();
    void UpdateRunSpeed();

    // Speed step of an endless distance in metres (clamped to the last entry).
    static int SpeedStep(float metres, float distanceSteps, size_t count);

private:
    void UpdateProgress();
    void UpdateByState();
    void SetHorizontal(float vx);
    void SetVelocity(Vector2 v);
    Vector2 Velocity() const;
    void SetGravityScale(float s);
    float MoveSpeed() const { return runSpeed + cutRate + addRate; }
    float Play(const std::string& name, bool loop, float speed = 1, std::function<void()> action = {});
    void PlaySound(const AudioClipRef& clip) const;
    void PlayBoard(const std::string& name, bool loop);
    void PlayBoardBySurface();
    void BoardTrick();
    void CheckLevelEnd(Collider2D* other);
    void SetActive(const Handle<GameObject>& obj, bool active);
    bool IsActive(const Handle<GameObject>& obj) const;
    void SetSkeletonDrawOrder(int order);
    HingeJoint2D* Hinge() const;
    Vector2 RopePoint(const Rigidbody2D* vine, Vector2 hands) const;
    void FindParts();
    void NormalMusic();
    void EndMount(const Handle<GameObject>& mount, TimerHandle& end, bool hop, bool isOverride);
    void RestartEnd(TimerHandle& end, float time, std::function<void()> action);
    void RestartMountEnd(TimerHandle& end, float time, std::function<void()> cancel);
    void ShowTimer(float seconds, ItemType type);
    void SeatOn(const GameObject* mount);  // null: back on its own feet
    void DrawHeroAt(Vector2 at);
    void HangFromHands();  // the drawn hero's hands on the rope's hold point
    std::string DeathLook(const std::string& type);  // the death animation for a cause

    Vector2 seat_;  // where the rider sits above the feet, on a mount
    Vector2 drawnAt_;  // where the skeleton is drawn from the feet: the seat, or hung from the hands
    Transient<TimerHandle> cutRateAction_, rollAction_;
    Transient<TimerHandle> skateboardAction_, flyingCarpetAction_, rhinoAction_;
    Transient<TimerHandle> birdAction_, appleAction_, magnetAction_, protectAction_, x2BananaAction_;
};
