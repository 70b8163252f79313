/*
 * Parses skeleton files into shared, constant SkeletonData and plays their animations.
 * SkeletonParser fills bones, attachments, slots and animations in that order, turning names into
 * list indices; SkeletonCache keeps the result by name. Each SkeletonInstance holds a reference to
 * the data plus its own clock. Play and Update move the clock and mark the pose dirty; the getters
 * call Pose, which recomputes bone transforms, slot attachments and the draw list when needed.
 */
#include "platform/anim/Skeleton.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/data/Fields.h"
#include "platform/data/Resources.h"
#include "platform/engine/Log.h"

using nlohmann::json;

// Reads one skeleton file into SkeletonData. A number of the wrong kind keeps its default with
// its error line, a misspelt key is a warning (both through the field reader); a fault of the
// structure (a missing name, an unknown bone, keys out of order) ends the read.
class SkeletonParser {
public:
    explicit SkeletonParser(std::string source) : source_(std::move(source)) {}

    // Returns null on any structural fault, and the partly filled data is dropped with its
    // shared_ptr.
    std::shared_ptr<const SkeletonData> Run(std::string_view text, const std::string& name) {
        json root;
        try {
            root = json::parse(text);
        } catch (const json::exception& e) {
            Fail("", std::string("not valid JSON: ") + e.what());
            return nullptr;
        }
        auto data = std::make_shared<SkeletonData>();
        data->name_ = name;
        data_ = data.get();
        if (!root.is_object()) {
            Fail("", "the top level must be an object");
            return nullptr;
        }
        Scope scope(*this, root, "", {"bones", "attachments", "slots", "animations"});
        // The order matters: slots refer to bones and attachments, and animations to all three,
        // each looked up in lists that must already be filled.
        if (!Bones(root) || !Attachments(root) || !Slots(root) || !Animations(root)) return nullptr;
        return data;
    }

private:
    std::string Place(const std::string& where) const { return "skeleton " + source_ + (where.empty() ? "" : ": " + where); }

    // Returns false so that a reader can report and stop in one statement. The flag it sets also
    // silences the open scopes as they unwind.
    bool Fail(const std::string& where, const std::string& what) {
        Log::Error(Place(where) + ": " + what);
        failed_ = true;
        return false;
    }

    // The field reader's scope on one object of the file; once the read has failed, the keys
    // it never reached are not called unknown.
    class Scope {
    public:
        // The known list names keys this class looks up itself; those read through Number are left
        // out of it.
        Scope(SkeletonParser& parser, const json& object, const std::string& where,
              std::initializer_list<const char*> known)
            : parser_(parser), scope_(object, parser.Place(where), known) {}
        ~Scope() {
            if (parser_.failed_) scope_.Abandon();
        }

    private:
        SkeletonParser& parser_;
        Fields::Scope scope_;
    };

    // An optional number, read inside a Fields::Scope on `obj`: absent or of the wrong kind
    // (said by the field reader), `out` keeps its default.
    static void Number(const json& obj, const char* key, float& out) { Fields::Read(obj, key, out); }

    bool Name(const json& obj, const char* key, std::string& out, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end() || !it->is_string() || it->get<std::string>().empty())
            return Fail(where, std::string("\"") + key + "\" must be a non-empty string");
        out = it->get<std::string>();
        return true;
    }

    // Builds the place shown in error lines, such as bones[2] "arm", or bones[2] while the name is
    // not yet known.
    static std::string At(const char* list, size_t i, const std::string& name = "") {
        return std::string(list) + "[" + std::to_string(i) + "]" + (name.empty() ? "" : " \"" + name + "\"");
    }

    bool Bones(const json& root) {
        auto it = root.find("bones");
        if (it == root.end() || !it->is_array() || it->empty())
            return Fail("", "\"bones\" must be a non-empty array");
        for (size_t i = 0; i < it->size(); ++i) {
            const json& b = (*it)[i];
            if (!b.is_object()) return Fail(At("bones", i), "must be an object");
            SkeletonBone bone;
            if (!Name(b, "name", bone.name, At("bones", i))) return false;
            const std::string where = At("bones", i, bone.name);
            Scope scope(*this, b, where, {"name", "parent"});
            // The bone is added at the end of the loop, so a match here is an earlier bone.
            if (data_->FindBone(bone.name) >= 0) return Fail(where, "the name is used twice");
            if (auto p = b.find("parent"); p != b.end() && !p->is_null()) {
                if (!p->is_string()) return Fail(where, "\"parent\" must be a bone name");
                // Looking only among the bones read so far forces a parent's index below its
                // child's. That rules out cycles and lets Pose compute world transforms in one
                // forward pass.
                bone.parent = data_->FindBone(p->get<std::string>());
                if (bone.parent < 0)
                    return Fail(where, "parent \"" + p->get<std::string>() + "\" is not a bone listed before it");
            }
            Number(b, "x", bone.x);
            Number(b, "y", bone.y);
            Number(b, "rotation", bone.rotation);
            Number(b, "scaleX", bone.scaleX);
            Number(b, "scaleY", bone.scaleY);
            Number(b, "length", bone.length);
            data_->bones_.push_back(std::move(bone));
        }
        return true;
    }

    bool Attachments(const json& root) {
        auto it = root.find("attachments");
        if (it == root.end()) return true;
        if (!it->is_object()) return Fail("", "\"attachments\" must be an object of name -> attachment");
        // nlohmann::json keeps object members unique and sorted by key, so attachments get their
        // indices in name order and no test for repeats is needed.
        for (const auto& [key, a] : it->items()) {
            const std::string where = "attachments \"" + key + "\"";
            if (!a.is_object()) return Fail(where, "must be an object");
            SkeletonAttachment att;
            att.name = key;
            Scope scope(*this, a, where, {"image"});
            if (!Name(a, "image", att.image, where)) return false;
            for (auto [key, field] : {std::pair{"x", &att.x}, {"y", &att.y}, {"rotation", &att.rotation},
                                      {"width", &att.width}, {"height", &att.height}, {"pivotX", &att.pivotX},
                                      {"pivotY", &att.pivotY}})
                Number(a, key, *field);
            // Written as a negated comparison so that NaN is refused too.
            if (!(att.width > 0) || !(att.height > 0)) return Fail(where, "\"width\" and \"height\" must be above 0");
            data_->attachments_.push_back(std::move(att));
        }
        return true;
    }

    // A slot's attachment: a name of the attachments, or null for none.
    bool AttachmentRef(const json& v, int& out, const std::string& where) {
        if (v.is_null()) {
            // -1 means that the slot shows nothing; Pose leaves such slots out of the draw list.
            out = -1;
            return true;
        }
        if (!v.is_string()) return Fail(where, "an attachment must be a name or null");
        out = data_->FindAttachment(v.get<std::string>());
        if (out < 0) return Fail(where, "no attachment \"" + v.get<std::string>() + "\"");
        return true;
    }

    bool Slots(const json& root) {
        auto it = root.find("slots");
        if (it == root.end()) return true;
        if (!it->is_array()) return Fail("", "\"slots\" must be an array");
        for (size_t i = 0; i < it->size(); ++i) {
            const json& s = (*it)[i];
            if (!s.is_object()) return Fail(At("slots", i), "must be an object");
            SkeletonSlot slot;
            if (!Name(s, "name", slot.name, At("slots", i))) return false;
            const std::string where = At("slots", i, slot.name);
            Scope scope(*this, s, where, {"name", "bone", "attachment"});
            if (data_->FindSlot(slot.name) >= 0) return Fail(where, "the name is used twice");
            std::string bone;
            if (!Name(s, "bone", bone, where)) return false;
            slot.bone = data_->FindBone(bone);
            if (slot.bone < 0) return Fail(where, "no bone \"" + bone + "\"");
            // An absent key leaves the slot's default, while an explicit null goes through
            // AttachmentRef and sets -1.
            if (auto a = s.find("attachment"); a != s.end() && !AttachmentRef(*a, slot.attachment, where))
                return false;
            data_->slots_.push_back(std::move(slot));
        }
        return true;
    }

    bool Curve(const json& k, SkeletonCurve& out, const std::string& where) {
        auto it = k.find("curve");
        // Absent or null leaves the key's default curve in place.
        if (it == k.end() || it->is_null()) return true;
        static const std::map<std::string, SkeletonCurve, std::less<>> kCurves = {
            {"linear", SkeletonCurve::Linear}, {"stepped", SkeletonCurve::Stepped}, {"smooth", SkeletonCurve::Smooth}};
        // A value that is not a string is treated like an unknown name, so both end in the same
        // error.
        auto c = it->is_string() ? kCurves.find(it->get<std::string>()) : kCurves.end();
        if (c == kCurves.end()) return Fail(where, "\"curve\" must be \"linear\", \"stepped\" or \"smooth\"");
        out = c->second;
        return true;
    }

    // Keys share these rules: an array of objects with a time at or after the previous key's.
    template <typename ReadKey>
    bool Keys(const json& list, const std::string& where, float& lastTime, ReadKey readKey) {
        // Checks what all key lists share, then passes each key to readKey for its own fields.
        // lastTime is carried across every track of an animation, so it ends up as the latest key
        // time of them all.
        if (!list.is_array()) return Fail(where, "must be an array of keys");
        float previous = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            const json& k = list[i];
            const std::string at = where + "[" + std::to_string(i) + "]";
            if (!k.is_object()) return Fail(at, "a key must be an object");
            Scope scope(*this, k, at, {"curve", "name", "order"});
            float time = 0;
            Number(k, "time", time);
            if (time < 0) return Fail(at, "\"time\" must not be negative");
            // Equal times are allowed and make a jump: with keys at 0, 1, 1 and 2, sampling at 1
            // takes the second of the pair.
            if (i > 0 && time < previous) return Fail(at, "keys must be in time order");
            previous = time;
            lastTime = std::max(lastTime, time);
            if (!readKey(k, time, at)) return false;
        }
        return true;
    }

    bool BoneKeys(const json& timeline, const char* kind, std::vector<SkeletonKey>& out, float defaultValue,
                  const std::string& where, float& lastTime) {
        auto it = timeline.find(kind);
        if (it == timeline.end()) return true;
        // A rotation has one number, stored in x; translate and scale use both x and y.
        const bool single = std::string_view(kind) == "rotate";
        return Keys(*it, where + " " + kind, lastTime, [&](const json& k, float time, const std::string& at) {
            SkeletonKey key;
            key.time = time;
            // Numbers missing from a key take the neutral value of their kind, 0 for rotate and
            // translate, 1 for scale. A scale key with x alone therefore leaves y unscaled.
            key.x = key.y = defaultValue;
            if (single) {
                Number(k, "value", key.x);
            } else {
                Number(k, "x", key.x);
                Number(k, "y", key.y);
            }
            if (!Curve(k, key.curve, at)) return false;
            out.push_back(key);
            return true;
        });
    }

    bool Animation(const std::string& name, const json& a) {
        const std::string where = "animations \"" + name + "\"";
        if (!a.is_object()) return Fail(where, "must be an object");
        SkeletonAnimationData anim;
        anim.name = name;
        Scope scope(*this, a, where, {"bones", "slots", "drawOrder"});
        float lastTime = 0;
        // Negative stands for "not given", so a negative number in the file is handled the same
        // way as a missing one.
        float duration = -1;
        Number(a, "duration", duration);

        if (auto bones = a.find("bones"); bones != a.end()) {
            if (!bones->is_object()) return Fail(where, "\"bones\" must be an object of bone name -> timelines");
            for (const auto& [boneName, t] : bones->items()) {
                const std::string at = where + " bone \"" + boneName + "\"";
                SkeletonBoneTimeline timeline;
                timeline.bone = data_->FindBone(boneName);
                if (timeline.bone < 0) return Fail(at, "no such bone");
                if (!t.is_object()) return Fail(at, "must be an object");
                Scope timelines(*this, t, at, {"rotate", "translate", "scale"});
                if (!BoneKeys(t, "rotate", timeline.rotate, 0, at, lastTime) ||
                    !BoneKeys(t, "translate", timeline.translate, 0, at, lastTime) ||
                    !BoneKeys(t, "scale", timeline.scale, 1, at, lastTime))
                    return false;
                anim.bones.push_back(std::move(timeline));
            }
        }
        if (auto slots = a.find("slots"); slots != a.end()) {
            if (!slots->is_object()) return Fail(where, "\"slots\" must be an object of slot name -> timelines");
            for (const auto& [slotName, t] : slots->items()) {
                const std::string at = where + " slot \"" + slotName + "\"";
                SkeletonSlotTimeline timeline;
                timeline.slot = data_->FindSlot(slotName);
                if (timeline.slot < 0) return Fail(at, "no such slot");
                if (!t.is_object()) return Fail(at, "must be an object");
                Scope timelines(*this, t, at, {"attachment"});
                auto keys = t.find("attachment");
                // A slot listed without attachment keys adds no timeline and keeps its setup
                // attachment.
                if (keys == t.end()) continue;
                if (!Keys(*keys, at + " attachment", lastTime, [&](const json& k, float time, const std::string& kat) {
                        auto n = k.find("name");
                        // A key without a name, or with null, holds -1 and empties the slot from
                        // that time on.
                        SkeletonAttachmentKey key{time, -1};
                        if (n != k.end() && !AttachmentRef(*n, key.attachment, kat)) return false;
                        timeline.keys.push_back(key);
                        return true;
                    }))
                    return false;
                anim.slots.push_back(std::move(timeline));
            }
        }
        if (auto order = a.find("drawOrder"); order != a.end()) {
            if (!Keys(*order, where + " drawOrder", lastTime, [&](const json& k, float time, const std::string& at) {
                    // A key without an order, or with null, keeps an empty list, which Pose takes
                    // as a return to the slots' own order.
                    SkeletonDrawOrderKey key{time, {}};
                    auto o = k.find("order");
                    if (o != k.end() && !o->is_null()) {
                        // The right count together with no repeats makes the list a permutation:
                        // with three slots, naming one of them twice is caught by seen.
                        if (!o->is_array() || o->size() != data_->slots_.size())
                            return Fail(at, "\"order\" must list every slot once");
                        std::vector<bool> seen(data_->slots_.size(), false);
                        for (const json& s : *o) {
                            const int slot = s.is_string() ? data_->FindSlot(s.get<std::string>()) : -1;
                            if (slot < 0 || seen[slot]) return Fail(at, "\"order\" must list every slot once");
                            seen[slot] = true;
                            key.order.push_back(slot);
                        }
                    }
                    anim.drawOrder.push_back(std::move(key));
                    return true;
                }))
                return false;
        }

        if (duration < 0) {
            // The tolerance in the test below absorbs float rounding: with a duration of 1, a last
            // key at 1.00005 passes and one at 1.2 fails.
            duration = lastTime;  // no duration given: the animation ends at its last key
        } else if (lastTime > duration + 1e-4f) {
            return Fail(where, "a key at " + std::to_string(lastTime) + " s lies past the duration " +
                                   std::to_string(duration) + " s");
        }
        anim.duration = duration;
        data_->animations_.push_back(std::move(anim));
        return true;
    }

    bool Animations(const json& root) {
        auto it = root.find("animations");
        if (it == root.end()) return true;
        if (!it->is_object()) return Fail("", "\"animations\" must be an object of name -> animation");
        for (const auto& [name, a] : it->items())
            if (!Animation(name, a)) return false;
        return true;
    }

    std::string source_;
    SkeletonData* data_ = nullptr;
    bool failed_ = false;
};

namespace {
template <typename T>
int IndexOf(const std::vector<T>& list, std::string_view name) {
    // Returns the first match, or -1, which callers test before using it as an index.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

// Value of a key track at `time`; `fallback` when the track is empty.
Vector2 Sample(const std::vector<SkeletonKey>& keys, float time, Vector2 fallback) {
    if (keys.empty()) return fallback;
    // Outside its keys a track holds its first or last value. This also guarantees that the search
    // below finds a key on each side of the time.
    if (time <= keys.front().time) return {keys.front().x, keys.front().y};
    if (time >= keys.back().time) return {keys.back().x, keys.back().y};
    // Finds the first key strictly later than the time, so b.time is greater than a.time and the
    // division cannot be by zero.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const SkeletonKey& k) { return t < k.time; });
    const SkeletonKey& b = *next;
    const SkeletonKey& a = *(next - 1);
    // With x = 0 at time 1 and x = 10 at time 3, time 1.5 gives alpha 0.25 and a linear result of
    // 2.5.
    float alpha = (time - a.time) / (b.time - a.time);
    // The curve belongs to the key being left, not the one approached. Smooth turns alpha 0.25
    // into 0.0625 * 2.5 = 0.15625, easing both ends.
    switch (a.curve) {
        case SkeletonCurve::Stepped: alpha = 0; break;
        case SkeletonCurve::Smooth: alpha = alpha * alpha * (3 - 2 * alpha); break;
        case SkeletonCurve::Linear: break;
    }
    // Rotations are blended as plain numbers too: halfway from 350 to 10 is 180, not 0.
    return {a.x + (b.x - a.x) * alpha, a.y + (b.y - a.y) * alpha};
}

// The last key at or before `time`, or nullptr before the first one.
template <typename Key>
const Key* Holding(const std::vector<Key>& keys, float time) {
    // Of several keys at the same time the last one wins, because the search stops just past them.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    return next == keys.begin() ? nullptr : &*(next - 1);
}
}  // namespace

std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view json, const std::string& source) {
    std::string name = source;
    // Drops the folders and a final ".json", so "Skeletons/hero.json" is named "hero". The length
    // test below keeps a ".json" in the middle of a name.
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (auto dot = name.rfind(".json"); dot != std::string::npos && dot + 5 == name.size()) name.resize(dot);
    return SkeletonParser(source).Run(json, name);
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(const std::string& name) {
    const std::string file = "Skeletons/" + name + ".json";
    if (!Resources::Exists(file)) {
        Log::Error("skeleton " + file + ": no such file");
        return nullptr;
    }
    auto text = Resources::ReadText(file);  // names the file itself when it fails
    if (!text) return nullptr;
    return Parse(*text, file);
}

int SkeletonData::FindBone(std::string_view name) const { return IndexOf(bones_, name); }
int SkeletonData::FindSlot(std::string_view name) const { return IndexOf(slots_, name); }
int SkeletonData::FindAttachment(std::string_view name) const { return IndexOf(attachments_, name); }
const SkeletonAnimationData* SkeletonData::FindAnimation(std::string_view name) const {
    const int i = IndexOf(animations_, name);
    // Points into the data, so it is valid as long as that SkeletonData lives; an instance ensures
    // this by holding the shared_ptr.
    return i < 0 ? nullptr : &animations_[i];
}

namespace SkeletonCache {
namespace {
std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>>& Entries() {
    static std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> entries;
    return entries;
}
}  // namespace

std::shared_ptr<const SkeletonData> Get(const std::string& name) {
    auto& entries = Entries();
    if (auto it = entries.find(name); it != entries.end()) return it->second;
    auto data = SkeletonData::Load(name);
    // A null from a failed load is stored as well, so later calls return it without reading the
    // file or logging again until Clear.
    entries.emplace(name, data);
    return data;
}
// Instances keep their own shared_ptr, so those already made go on working with the old data.
void Clear() { Entries().clear(); }
}  // namespace SkeletonCache

// Null data is accepted: Play then fails, and the other methods give empty or zero results.
SkeletonInstance::SkeletonInstance(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

bool SkeletonInstance::Play(const std::string& name, bool loop, float speed) {
    // Without data the skeleton's own load has said why; a missing name is said once.
    const SkeletonAnimationData* anim = data_ ? data_->FindAnimation(name) : nullptr;
    if (!anim) {
        if (data_ && data_->FirstAskFor(name))
            Log::Error("skeleton \"" + data_->Name() + "\": no animation \"" + name + "\"");
        // Leaves the running animation, its time and its speed untouched.
        return false;
    }
    // Starts from the beginning even when the same animation is already playing; a caller that
    // wants it to carry on must check first.
    animation_ = anim;
    loop_ = loop;
    time_ = 0;
    completed_ = false;
    SetSpeed(speed);
    dirty_ = true;
    return true;
}

bool SkeletonInstance::HasAnimation(std::string_view name) const {
    return data_ && data_->FindAnimation(name) != nullptr;
}

float SkeletonInstance::Duration(std::string_view name) const {
    const SkeletonAnimationData* anim = data_ ? data_->FindAnimation(name) : nullptr;
    return anim ? anim->duration : 0;
}

// Negative, infinite and NaN speeds become 0, which Update treats as paused.
void SkeletonInstance::SetSpeed(float speed) { speed_ = std::isfinite(speed) ? std::max(speed, 0.0f) : 0.0f; }

const std::string& SkeletonInstance::CurrentAnimation() const {
    static const std::string kNone;
    return animation_ ? animation_->name : kNone;
}

void SkeletonInstance::Update(float dt) {
    // The negated test also turns away a NaN dt, which would otherwise spoil the time for good.
    if (!animation_ || completed_ || !(dt > 0) || speed_ <= 0) return;
    const float duration = animation_->duration;
    time_ += dt * speed_;
    dirty_ = true;
    bool ended = false;
    if (!loop_) {
        if (time_ >= duration) {
            // Stops exactly on the end so that the last pose holds. completed_ makes later updates
            // return early, so the end is reported once per Play.
            time_ = duration;
            completed_ = true;
            ended = true;
        }
    } else if (duration <= 0) {
        // fmod with a zero duration would give NaN. The time stays at 0, and each update counts as
        // one finished loop.
        time_ = 0;
        ended = true;
    } else if (time_ >= duration) {
        // Keeps the overshoot, so looping does not drift. A step that passes several loops still
        // reports once: time 2.5 with duration 1 becomes 0.5 with a single call.
        time_ = std::fmod(time_, duration);
        ended = true;
    }
    // Last, so that a listener starting another animation is not overwritten.
    if (ended && listener_) {
        // A copy, so the name passed on does not depend on animation data the listener may let go
        // of.
        const std::string name = animation_->name;
        listener_(name);
    }
}

// Does its work at most once per change of state, however many getters ask. The results live in
// members that can change in a const method, and the next recomputation overwrites them.
void SkeletonInstance::Pose() const {
    if (!dirty_) return;
    dirty_ = false;
    world_.clear();
    slotAttachments_.clear();
    drawList_.clear();
    if (!data_) return;

    const auto& bones = data_->Bones();
    local_.resize(bones.size());
    // Starts again from the setup pose each time, so animation offsets do not pile up from frame
    // to frame.
    for (size_t i = 0; i < bones.size(); ++i)
        local_[i] = {bones[i].x, bones[i].y, bones[i].rotation, bones[i].scaleX, bones[i].scaleY};
    if (animation_) {
        for (const auto& t : animation_->bones) {
            BoneLocal& b = local_[t.bone];
            // Rotation and translation are added to the setup pose and scale multiplies it: a
            // setup scaleX of 2 with a key of 1.5 gives 3. An empty track falls back to 0 or 1 and
            // changes nothing.
            b.rotation += Sample(t.rotate, time_, {0, 0}).x;
            const Vector2 move = Sample(t.translate, time_, {0, 0});
            b.x += move.x;
            b.y += move.y;
            const Vector2 scale = Sample(t.scale, time_, {1, 1});
            b.scaleX *= scale.x;
            b.scaleY *= scale.y;
        }
    }
    world_.reserve(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        const BoneLocal& b = local_[i];
        const Affine2 m = Affine2::Make(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
        // Reads the parent's finished world transform, which is there because the parser puts
        // parents before children.
        world_.push_back(bones[i].parent >= 0 ? world_[bones[i].parent] * m : m);
    }

    const auto& slots = data_->Slots();
    // Setup attachments go in first; a slot keeps its own until the time of its first key is
    // reached.
    for (const SkeletonSlot& s : slots) slotAttachments_.push_back(s.attachment);
    const std::vector<int>* order = nullptr;
    if (animation_) {
        for (const auto& t : animation_->slots)
            if (const auto* key = Holding(t.keys, time_)) slotAttachments_[t.slot] = key->attachment;
        // An empty order leaves the pointer null, so the slots are drawn in the order of the file.
        if (const auto* key = Holding(animation_->drawOrder, time_); key && !key->order.empty()) order = &key->order;
    }

    const auto& attachments = data_->Attachments();
    for (size_t i = 0; i < slots.size(); ++i) {
        // i is the place in the drawing order and slot the index into the data; they differ while
        // a draw order key is in force.
        const int slot = order ? (*order)[i] : static_cast<int>(i);
        const int a = slotAttachments_[slot];
        if (a < 0) continue;
        const SkeletonAttachment& att = attachments[a];
        // Unit square -> image rectangle around its pivot -> placed in the bone -> bone's world.
        const Affine2 image{att.width, 0, 0, att.height, -att.pivotX * att.width, -att.pivotY * att.height};
        const Affine2 place = Affine2::Make(att.x, att.y, att.rotation);
        // Multiplied right to left: the image step acts first and the bone's world transform last.
        // The attachment pointer refers to data_ and lives as long as it does.
        drawList_.push_back({slot, &att, world_[slots[slot].bone] * place * image});
    }
}

const std::vector<Affine2>& SkeletonInstance::BoneTransforms() const {
    // The returned list is refilled in place by a later Pose, so references and pointers into it
    // should not be kept across Update or Play.
    Pose();
    return world_;
}

const Affine2* SkeletonInstance::BoneTransform(std::string_view bone) const {
    const int i = data_ ? data_->FindBone(bone) : -1;
    // Covers both an unknown bone and an instance without data, before any pose is computed.
    if (i < 0) return nullptr;
    Pose();
    return &world_[i];
}

int SkeletonInstance::SlotAttachment(int slot) const {
    Pose();
    // An index out of range gives -1, the same answer as an empty slot; without data the list is
    // empty, so that holds for every index.
    return slot >= 0 && slot < static_cast<int>(slotAttachments_.size()) ? slotAttachments_[slot] : -1;
}

const std::vector<SkeletonDrawItem>& SkeletonInstance::DrawList() const {
    Pose();
    return drawList_;
}
