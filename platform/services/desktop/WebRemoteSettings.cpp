/*
 * Serves named integer and text settings from two layers: the override file's values first, then
 * the fetched or cached ones. The constructor fills both layers and starts the request, so the
 * getters can answer at once. Poll has to be called until the request is done, since it is what
 * takes in the answer. Every source passes through the same checks in Apply.
 */
#include "platform/services/desktop/WebRemoteSettings.h"

#include <climits>
#include <fstream>
#include <sstream>

#include "platform/data/Fields.h"
#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"

namespace {
std::string ReadWhole(const std::string& path, bool& found) {
    std::ifstream in(path, std::ios::binary);
    found = static_cast<bool>(in);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

const std::map<std::string, WebRemoteSettings::Bounds>& WebRemoteSettings::KnownBounds() {
    // Seconds between two interstitials: none at all to one an hour.
    static const std::map<std::string, Bounds> bounds{{"AdCountTime", {0, 3600}}};
    return bounds;
}

WebRemoteSettings::WebRemoteSettings(WebRemoteSettingsOptions options) : options_(std::move(options)) {
    // This reads whichever store is installed now, so the saved values are found only if their
    // store was installed before construction.
    const std::string cached = Store::Get().GetString(options_.cacheKey);
    if (!cached.empty()) Apply(cached, "the cached remote settings", values_);
    if (!options_.overrideFile.empty()) {
        bool found = false;
        const std::string text = ReadWhole(options_.overrideFile, found);
        if (found) {
            Apply(text, options_.overrideFile, overrides_);
            Log::Info("remote settings: " + options_.overrideFile + " overrides the fetched values");
        }
    }
    if (!options_.url.empty()) {
        request_ = WebRequest::Get(options_.url, options_.timeoutSeconds);
        fetching_ = true;
    }
}

bool WebRemoteSettings::Apply(const std::string& text, const std::string& where, nlohmann::json& into) {
    // With exceptions turned off, broken text parses to a discarded value, which the object check
    // below turns away.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        Log::Error("remote settings: " + where + " is not a JSON object; the last good values hold");
        return false;
    }
    for (const auto& [name, value] : doc.items()) {
        const auto bounds = KnownBounds().find(name);
        if (value.is_number_integer()) {
            int v = 0;
            const Bounds b = bounds != KnownBounds().end() ? bounds->second : Bounds{INT_MIN, INT_MAX};
            // An AdCountTime of 4000 is above 3600, so it is skipped and an earlier 40 in `into`
            // stays.
            if (!Fields::detail::Number(value, v) || v < b.least || v > b.most) {
                Log::Error("remote settings: " + where + ": " + name + " " + value.dump() + " is outside " +
                           std::to_string(b.least) + ".." + std::to_string(b.most) + "; the last good value holds");
                continue;
            }
            into[name] = v;
        } else if (value.is_string() && bounds == KnownBounds().end()) {
            // Text is taken only for names without bounds; a text for AdCountTime goes to the
            // error below.
            into[name] = value;
        } else {
            Log::Error("remote settings: " + where + ": " + name + " is " + value.dump() +
                       ", not " + (bounds != KnownBounds().end() ? "a whole number" : "a whole number or a text") +
                       "; the last good value holds");
        }
    }
    return true;
}

void WebRemoteSettings::Poll() {
    if (!fetching_ || !request_.isDone()) return;
    fetching_ = false;
    if (!request_.succeeded()) {
        Log::Error("remote settings: " + options_.url + " gave no settings (" + ToString(request_.result()) +
                   (request_.responseCode() ? " " + std::to_string(request_.responseCode()) : std::string()) +
                   "); the last good values hold");
        return;
    }
    // Starting from a copy of the old values keeps the names that the answer leaves out, and a
    // refused answer leaves values_ and the cache untouched.
    nlohmann::json fresh = values_;
    if (!Apply(request_.text(), "the answer from " + options_.url, fresh)) return;
    values_ = std::move(fresh);
    // Overrides are not part of what is cached, so they last no longer than their file.
    Store::Get().SetString(options_.cacheKey, values_.dump());
    Store::Get().Flush();
}

const nlohmann::json* WebRemoteSettings::Find(const std::string& name) const {
    // The first layer that has the name wins. The pointer leads into that layer, so use it before
    // the layer changes.
    for (const nlohmann::json* layer : {&overrides_, &values_})
        if (auto it = layer->find(name); it != layer->end()) return &*it;
    return nullptr;
}

int WebRemoteSettings::GetInt(const std::string& name, int fallback) const {
    const nlohmann::json* v = Find(name);
    // An override of another type gives the fallback, even where a fetched integer exists.
    return v && v->is_number_integer() ? v->get<int>() : fallback;
}

std::string WebRemoteSettings::GetString(const std::string& name, const std::string& fallback) const {
    const nlohmann::json* v = Find(name);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}
