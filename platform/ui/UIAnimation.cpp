/*
 * Reads named animations from JSON and plays one at a time as a tween sequence. ReadFields builds
 * the clips, and ReadTrack checks each track and refuses a bad one with an error line, so the rest
 * of the clip still loads. Play looks a clip up, resolves each track's target below this object,
 * shows the starting values and inserts a tween or callback at the track's delay. Set and Get are
 * the bridge between a property and the component that holds it. The running sequence is kept in
 * `playing_`, which Stop, Complete and IsPlaying work through.
 */
#include "platform/ui/UIAnimation.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/data/Fields.h"
#include "platform/engine/Log.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/tween/TweenTransform.h"

namespace {
using Property = UIAnimation::Property;

// A new property needs an entry here, a case in both Set and Get unless it is handled apart as
// color and active are, and a mention in ReadTrack's error text, which lists the names by hand.
constexpr std::initializer_list<std::pair<const char*, Property>> kProperties = {
    {"scale", Property::Scale},       {"position", Property::Position}, {"anchoredPosition", Property::AnchoredPosition},
    {"rotation", Property::Rotation}, {"alpha", Property::Alpha},       {"color", Property::Color},
    {"fill", Property::Fill},         {"active", Property::Active}};

bool IsVector(Property p) { return p == Property::Scale || p == Property::Position || p == Property::AnchoredPosition; }

// A number or [x, y]; a number scales both axes alike.
bool ReadValue(const nlohmann::json& v, Property p, Vector2& out) {
    if (v.is_number()) {
        out = {v.get<float>(), v.get<float>()};
        return true;
    }
    // A pair is taken only for the two-axis properties; [1, 0] for alpha falls through and is
    // refused.
    if (IsVector(p) && v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        out = {v[0].get<float>(), v[1].get<float>()};
        return true;
    }
    return false;
}

// On failure `t` may be partly filled, so the caller must drop it. Optional keys that are absent
// leave the defaults of Track in place.
bool ReadTrack(const nlohmann::json& j, const std::string& where, UIAnimation::Track& t) {
    auto fail = [&](const std::string& what) {
        Log::Error("UIAnimation " + where + ": " + what + "; track skipped");
        return false;
    };
    if (!j.is_object()) return fail("a track is not an object");
    std::string prop;
    if (auto it = j.find("property"); it != j.end() && it->is_string()) prop = it->get<std::string>();
    bool known = false;
    for (const auto& [name, value] : kProperties)
        if (UIFields::SameName(prop, name)) {
            t.property = value;
            known = true;
        }
    if (!known) return fail("property '" + prop + "' is not scale, position, anchoredPosition, rotation, alpha, color, fill or active");
    Fields::Read(j, "target", t.target);
    Fields::Read(j, "delay", t.delay);
    Fields::Read(j, "duration", t.duration);
    // Zero is allowed for both: a track may start at once or have no length.
    if (t.delay < 0 || t.duration < 0) return fail("delay and duration cannot be negative");
    if (auto it = j.find("ease"); it != j.end()) {
        if (!it->is_string() || !Easing::Parse(it->get<std::string>(), t.ease))
            return fail("ease " + it->dump() + " is not a known easing");
    }
    // Leaves before "to" is looked at: an active track is a switch at its delay, and its duration
    // and ease have no effect.
    if (t.property == Property::Active) {
        auto it = j.find("value");
        if (it == j.end() || !it->is_boolean()) return fail("an active track needs \"value\": true or false");
        t.active = it->get<bool>();
        return true;
    }
    if (t.property == Property::Color) {
        if (!j.contains("to")) return fail("a color track needs \"to\"");
        // An impossible colour serves as the mark for "nothing was read". If the field still
        // equals it after Fields::Read, the JSON value was not a colour.
        Color none{-1, -1, -1, -1};
        t.colorTo = none;
        Fields::Read(j, "to", t.colorTo);
        if (t.colorTo == none) return fail("\"to\" is not a colour");
        if (j.contains("from")) {
            t.colorFrom = none;
            Fields::Read(j, "from", t.colorFrom);
            if (t.colorFrom == none) return fail("\"from\" is not a colour");
            t.hasFrom = true;
        }
        return true;
    }
    auto to = j.find("to");
    if (to == j.end() || !ReadValue(*to, t.property, t.to)) return fail("\"to\" is missing or not a " + std::string(IsVector(t.property) ? "number or [x, y]" : "number"));
    if (auto from = j.find("from"); from != j.end()) {
        if (!ReadValue(*from, t.property, t.from)) return fail("\"from\" is not a " + std::string(IsVector(t.property) ? "number or [x, y]" : "number"));
        t.hasFrom = true;
    }
    return true;
}

// Used for writing only. Get does not add a group, so merely reading the alpha leaves the object
// as it was.
UIGroup* GroupOf(GameObject* g) {
    auto* group = g->GetComponent<UIGroup>();
    return group ? group : g->AddComponent<UIGroup>();
}

// Writes `v` (x for scalars) to the track's property of `g`.
void Set(GameObject* g, Property p, Vector2 v) {
    Transform& t = g->transform();
    switch (p) {
        case Property::Scale: t.SetLocalScale(v); break;
        // Tracks are two-dimensional, so the object's own z is carried over.
        case Property::Position: t.SetLocalPosition({v, t.localPosition().z}); break;
        case Property::AnchoredPosition:
            if (auto* r = g->GetComponent<UIRect>()) r->anchoredPosition = v;
            break;
        case Property::Rotation: t.SetLocalRotation(v.x); break;
        case Property::Alpha: GroupOf(g)->alpha = v.x; break;
        case Property::Fill:
            if (auto* image = g->GetComponent<UIImage>()) image->SetFillAmount(v.x);
            break;
        // Color is written by MakeTween's own setter and Active by a callback in Play, so neither
        // comes through here.
        default: break;
    }
}

// The counterpart of Set, with scalars in x. A missing component reads as its neutral value: alpha
// 1 without a group, fill 1 without an image.
Vector2 Get(GameObject* g, Property p) {
    const Transform& t = g->transform();
    switch (p) {
        case Property::Scale: return t.localScale();
        case Property::Position: return t.localPosition().xy();
        case Property::AnchoredPosition:
            if (auto* r = g->GetComponent<UIRect>()) return r->anchoredPosition;
            return {};
        case Property::Rotation: return {t.localRotation(), 0};
        case Property::Alpha: {
            auto* group = g->GetComponent<UIGroup>();
            return {group ? group->alpha : 1.0f, 0};
        }
        case Property::Fill: {
            auto* image = g->GetComponent<UIImage>();
            return {image ? image->fillAmount : 1.0f, 0};
        }
        default: return {};
    }
}

TweenHandle MakeTween(GameObject* g, const UIAnimation::Track& t) {
    // The lambdas below hold a handle instead of the raw pointer, because the object may be
    // destroyed while the tween exists; they then do nothing or return a default.
    Handle<GameObject> h(g);
    TweenHandle tween;
    if (t.property == Property::Color) {
        // With a "from" the start is fixed; otherwise it is the colour the graphic has when the
        // getter is called, not when the tween is built.
        auto getter = [h, from = t.colorFrom, fixed = t.hasFrom]() -> Color {
            if (fixed) return from;
            GameObject* o = h.Get();
            auto* graphic = o ? o->GetComponent<UIGraphic>() : nullptr;
            return graphic ? graphic->color : Color::White();
        };
        auto setter = [h](Color c) {
            if (GameObject* o = h.Get())
                if (auto* graphic = o->GetComponent<UIGraphic>()) graphic->color = c;
        };
        tween = Tweens().To<Color>(getter, setter, t.colorTo, t.duration);
    } else {
        const Property p = t.property;
        auto getter = [h, p, from = t.from, fixed = t.hasFrom]() -> Vector2 {
            if (fixed) return from;
            GameObject* o = h.Get();
            return o ? Get(o, p) : Vector2{};
        };
        auto setter = [h, p](Vector2 v) {
            if (GameObject* o = h.Get()) Set(o, p, v);
        };
        Vector2 to = t.to;
        // ReadValue put a plain number in both axes, so alpha 1 arrived as (1, 1). Clearing y
        // matches what Get returns for scalars, and Set uses only x for them.
        if (!IsVector(p)) to.y = 0;
        tween = Tweens().To<Vector2>(getter, setter, to, t.duration);
    }
    tween.SetEase(t.ease);
    return LinkTo(tween, g, g);
}
}  // namespace

// The first clip of that name wins. The pointer goes into `clips`, so it is good only until that
// vector changes.
const UIAnimation::Clip* UIAnimation::Find(const std::string& name) const {
    for (const auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

bool UIAnimation::Play(const std::string& name, std::function<void()> onComplete) {
    // Runs before the lookup, so asking for an unknown name still ends the current animation.
    Stop();
    const Clip* clip = Find(name);
    GameObject* self = gameObject();
    if (!clip || !self) {
        Log::Error("UIAnimation on '" + (self ? self->name : std::string("?")) + "': no animation named '" + name + "'");
        return false;
    }
    SequenceHandle seq = Tweens().Sequence();
    // Object and property pairs whose start was already shown. With scale 0 to 1 and then scale 1
    // to 1.2 in one clip, only the first writes its "from" now; writing the second as well would
    // show scale 1 during the first one's delay. First means first in the list, whatever the
    // delays.
    std::set<std::pair<GameObject*, Property>> settled;
    for (const Track& t : clip->tracks) {
        GameObject* g = t.target.empty() ? self : self->FindChild(t.target);
        if (!g) {
            Log::Error("UIAnimation on '" + self->name + "', '" + name + "': no child '" + t.target + "'; track skipped");
            // One missing child does not stop the others: the remaining tracks play and Play still
            // returns true.
            continue;
        }
        if (t.property == Property::Active) {
            Handle<GameObject> h(g);
            // Captures the wanted state by value, since the clip may have changed by the time the
            // callback runs.
            seq.InsertCallback(t.delay, [h, v = t.active] {
                if (GameObject* o = h.Get()) o->SetActive(v);
            });
            continue;
        }
        // The first track of each value shows its start at once, so a delayed pop-in
        // waits at its from-value rather than at whatever it was before.
        if (t.hasFrom && settled.insert({g, t.property}).second) {
            if (t.property == Property::Color) {
                if (auto* graphic = g->GetComponent<UIGraphic>()) graphic->color = t.colorFrom;
            } else {
                Set(g, t.property, t.from);
            }
        }
        seq.Insert(t.delay, MakeTween(g, t));
    }
    seq.SetLoops(clip->loops);
    if (clip->time == TimeKind::Real) seq.UnscaledTime();
    *current_ = name;
    // `playing_` is cleared before `done` runs. Clearing it afterwards would wipe the handle of a
    // new animation that `done` had just started. The lookup by id guards against this component
    // being gone already.
    seq.OnComplete([this, id = Id(), done = std::move(onComplete)] {
        // The callback may destroy or replay this animation: read nothing of it afterwards.
        if (Object::FindById(id)) *playing_ = SequenceHandle{};
        if (done) done();
    });
    LinkTo(seq, this, self);
    *playing_ = seq;
    return true;
}

void UIAnimation::Stop() {
    // The handle is copied and `playing_` emptied before the kill, so the component already counts
    // as stopped while the sequence is being ended.
    SequenceHandle seq = *playing_;
    *playing_ = SequenceHandle{};
    seq.Kill(false);
}

void UIAnimation::Complete() {
    // Works on a copy because finishing runs the completion callback, which resets `playing_` and
    // may replay or destroy this component.
    SequenceHandle seq = *playing_;
    seq.Kill(true);
}

bool UIAnimation::IsPlaying() const { return playing_->IsActive(); }

// Each path is listed once, in the order the tracks name it. Without a game object, every
// non-empty target counts as missing.
std::vector<std::string> UIAnimation::MissingTargets() const {
    std::vector<std::string> missing;
    for (const auto& c : clips)
        for (const auto& t : c.tracks)
            if (!t.target.empty() && (!gameObject() || !gameObject()->FindChild(t.target)) &&
                std::find(missing.begin(), missing.end(), t.target) == missing.end())
                missing.push_back(t.target);
    return missing;
}

void UIAnimation::OnEnable() {
    if (!playOnEnable.empty()) Play(playOnEnable);
}

void UIAnimation::ReadFields(const nlohmann::json& j) {
    Fields::Read(j, "playOnEnable", playOnEnable);
    // The component's "time" is the default for all its animations; an animation written as an
    // object may override it with its own.
    TimeKind defaultTime = TimeKind::Real;
    UIFields::ReadEnum(j, "time", defaultTime, {{"real", TimeKind::Real}, {"game", TimeKind::Game}});
    Fields::Note(j, "animations");
    auto it = j.find("animations");
    if (it == j.end()) return;
    if (!it->is_object()) {
        Log::Error("UIAnimation: \"animations\" must be an object of named animations");
        return;
    }
    for (const auto& [name, body] : it->items()) {
        Clip clip;
        clip.name = name;
        clip.time = defaultTime;
        // An animation is either a bare list of tracks or an object with "tracks" beside "loops"
        // and "time". Both end up as one pointer to the list, so the checks below serve either
        // form.
        const nlohmann::json* tracks = &body;
        if (body.is_object()) {
            Fields::Read(body, "loops", clip.loops);
            // So 3 and -1 pass, while 0 and -2 are replaced by 1 and the animation is kept.
            if (clip.loops == 0 || clip.loops < -1) {
                Log::Error("UIAnimation '" + name + "': \"loops\" is a count from 1, or -1 for endless; playing once");
                clip.loops = 1;
            }
            UIFields::ReadEnum(body, "time", clip.time, {{"real", TimeKind::Real}, {"game", TimeKind::Game}});
            auto t = body.find("tracks");
            if (t == body.end()) {
                Log::Error("UIAnimation '" + name + "': no \"tracks\" list; animation skipped");
                continue;
            }
            tracks = &*t;
        }
        if (!tracks->is_array()) {
            Log::Error("UIAnimation '" + name + "': the tracks must be a list; animation skipped");
            continue;
        }
        for (size_t i = 0; i < tracks->size(); ++i) {
            Track t;
            // Tracks are counted from 1 in error lines, and the count includes refused ones, so it
            // matches the position in the JSON list.
            if (ReadTrack((*tracks)[i], "'" + name + "' track " + std::to_string(i + 1), t)) clip.tracks.push_back(t);
        }
        // Added even if every track was refused, so Has and Play still find the name.
        clips.push_back(std::move(clip));
    }
}
