#pragma once
// Named animations of a widget tree, as data, played by name ("Open", "Close",
// "StarPlay"). Each animation is a set of tracks that start together, each after
// its own delay: scale, position (an offset from the layout), anchoredPosition,
// rotation, alpha (of a UIGroup, added when missing), color, fill, or active
// (shown/hidden at its delay), on this object or a child by path. A track without
// "from" starts from the value it finds. Animations run on real time unless told
// otherwise, so a popup over a paused game still opens; they keep running while the
// object is hidden and end silently with it.
//
//   {"type": "UIAnimation", "playOnEnable": "Open", "animations": {
//     "Open":  [{"property": "scale", "from": 0, "to": 1, "duration": 0.3, "ease": "OutBack"}],
//     "Close": {"time": "real", "tracks": [
//        {"property": "scale", "to": 0, "duration": 0.2, "ease": "InBack"},
//        {"property": "active", "value": false, "delay": 0.2}]}}}
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/tween/Ease.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

class UIAnimation : public ComponentT<UIAnimation> {
public:
    enum class Property { Scale, Position, AnchoredPosition, Rotation, Alpha, Color, Fill, Active };
    struct Track {
        std::string target;  // child path; empty: this object
        Property property = Property::Scale;
        bool hasFrom = false;
        Vector2 from, to;    // scalars use x; colours use colorFrom/colorTo
        Color colorFrom, colorTo;
        bool active = true;  // Active tracks
        float delay = 0;
        float duration = 0;
        Ease ease = Ease::OutQuad;
    };
    struct Clip {
        std::string name;
        std::vector<Track> tracks;
        int loops = 1;  // -1: until stopped
        TimeKind time = TimeKind::Real;
    };

    std::vector<Clip> clips;
    std::string playOnEnable;  // played each time the object is shown

    // Stops what was playing (without its callback) and plays `name`; `onComplete`
    // runs once at its end. False, with an error line, when there is no such animation.
    bool Play(const std::string& name, std::function<void()> onComplete = nullptr);
    void Stop();        // leaves every value where it is; no callback
    void Complete();    // jumps to the end and runs the callback
    bool IsPlaying() const;
    bool IsPlaying(const std::string& name) const { return IsPlaying() && *current_ == name; }
    bool Has(const std::string& name) const { return Find(name) != nullptr; }
    const Clip* Find(const std::string& name) const;
    // Child paths the tracks name that are not below this object.
    std::vector<std::string> MissingTargets() const;

    void OnEnable() override;
    void ReadFields(const nlohmann::json& j) override;

private:
    Transient<SequenceHandle> playing_;
    Transient<std::string> current_;
};
