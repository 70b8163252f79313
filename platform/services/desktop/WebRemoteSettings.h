#pragma once
// The desktop's remote settings: a JSON object of integer and text settings,
//   {"AdCountTime": 40, "houseAdOffer": "Endless"}
// fetched once over the web layer from an address in the settings, and cached in the
// device store so that the last good values hold offline and at the next start. A file
// of the same form overrides both (for designers trying values). An answer that is not a
// JSON object, or a value out of its bounds, is reported; the last good value holds.
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/net/WebRequest.h"
#include "platform/services/Services.h"

struct WebRemoteSettingsOptions {
    std::string url;           // empty: nothing is fetched
    std::string overrideFile;  // empty or absent: no override
    float timeoutSeconds = 10;
    std::string cacheKey = "RemoteSettingsCache";
};

class WebRemoteSettings : public RemoteSettings {
public:
    explicit WebRemoteSettings(WebRemoteSettingsOptions options);

    int GetInt(const std::string& name, int fallback) const override;
    std::string GetString(const std::string& name, const std::string& fallback) const override;
    void Poll() override;

    bool fetching() const { return fetching_; }
    // Bounds of the integer settings the game knows; others take any integer.
    struct Bounds {
        int least, most;
    };
    static const std::map<std::string, Bounds>& KnownBounds();
    // Applies an answer (or the cache, or the designer's file) over `into`, value by value;
    // false when it is not a JSON object.
    static bool Apply(const std::string& text, const std::string& where, nlohmann::json& into);

private:
    const nlohmann::json* Find(const std::string& name) const;

    WebRemoteSettingsOptions options_;
    nlohmann::json values_ = nlohmann::json::object();     // fetched or cached
    nlohmann::json overrides_ = nlohmann::json::object();  // from the designer's file
    WebRequest request_;
    bool fetching_ = false;
};
