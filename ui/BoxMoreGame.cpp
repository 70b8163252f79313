/*
 * Fetches a list of games and turns it into icon buttons, with timers polling the requests instead
 * of blocking. Enabling the box sends the list request; once that is done, ShowList rebuilds the
 * buttons from the first child of the icon container and starts one download per usable address. A
 * second timer then puts each finished picture on its button. All requests live in net_, so
 * replacing its list and clearing its icons abandons an opening.
 */
#include "ui/BoxMoreGame.h"

#include <algorithm>

#include "core/Modules.h"
#include "core/PopupActions.h"
#include "platform/data/Fields.h"
#include "platform/data/Settings.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/Image.h"
#include "platform/render/Texture.h"
#include "platform/ui/UIImage.h"
#include "ui/ButtonList.h"
#include "ui/MenuPopup.h"
#include "ui/PageSetting.h"
#include "ui/UIButton.h"

REGISTER_COMPONENT(ButtonIconGame);
REGISTER_COMPONENT(BoxMoreGame);

namespace {
constexpr const char* kStoreLinkKey = "storeLinkMoreGames";
constexpr float kIconCheck = 0.1f;  // seconds of game time between looks at the icons

std::string IconTexture(size_t index) { return "Downloads/MoreGame/icon" + std::to_string(index); }

// Keeps empty pieces: "a;;b" gives "a", "" and "b", and an empty string gives one empty piece, so
// the result has at least one entry.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        const size_t at = s.find(sep, from);
        out.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return out;
        from = at + 1;
    }
}
}  // namespace

// ButtonIconGame ------------------------------------------------------------------

void ButtonIconGame::Start() {
    // The handler reads linkClick at the press, so a link that ShowList sets later still counts.
    if (auto* button = GetComponent<UIButton>()) button->SetUpEvent([this] { ButIconClick(); });
}

void ButtonIconGame::ButIconClick() {
    if (!linkClick.empty()) Device::OpenURL(linkClick);
    PopupActions::Click();
}

void ButtonIconGame::ReadFields(const nlohmann::json& fields) { Fields::Read(fields, "linkClick", linkClick); }

// BoxMoreGame ------------------------------------------------------------------------

std::optional<std::vector<std::string>> BoxMoreGame::ParseAnswer(const std::string& text) {
    std::string body = text;
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.pop_back();
    // Only trailing line ends were stripped, so "null" followed by a newline counts as no list as
    // well.
    if (body.empty() || body == "null") return std::nullopt;
    std::vector<std::string> icons;
    for (std::string& line : Split(body, '\n')) {
        // With CRLF line ends, splitting at the newline leaves a carriage return on the inner
        // lines, which would otherwise end up in the last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> fields = Split(line, ';');
        // A line without fields is not a game (an error page, a proxy's notice).
        if (fields.size() < 2) {
            Log::Error("more games: answer line \"" + line.substr(0, 60) + "\" is not \"id;icon address;name\"; skipped");
            continue;
        }
        // Checked after the field test, so skipped lines don't use up the limit; the 49th valid
        // game ends the loop.
        if (icons.size() == kMaxGames) {
            Log::Error("more games: the answer lists more than " + std::to_string(kMaxGames) + " games; the rest are left out");
            break;
        }
        // "3;a.png;Chess" yields "a.png". "3;" also has two fields, so it counts as a game with an
        // empty address, and ShowList gives it a button but no download.
        icons.push_back(fields[1]);
    }
    if (icons.empty()) return std::nullopt;
    return icons;
}

void BoxMoreGame::Start() {
    PopupActions::Bind(gameObject(), btnConfirm, [this] { ButConfirmClick(); });
}

void BoxMoreGame::OnEnable() { CallStart(); }

void BoxMoreGame::OnDisable() {
    // Hiding the box ends its routines; what is in flight goes with them.
    net_->list = WebRequest();
    net_->icons.clear();
}

void BoxMoreGame::CallStart() {
    GameObject* list = gameObject()->FindChild(containIcon);
    GameObject* wait = gameObject()->FindChild(loading);
    if (!list) Log::Error("more-games box '" + gameObject()->name + "': no icon list '" + containIcon + "'");
    if (list) list->SetActive(false);
    if (wait) wait->SetActive(true);
    // Both timers of an earlier opening stop before the requests they poll are replaced.
    listCheck_.Cancel();
    iconCheck_.Cancel();
    net_->icons.clear();
    net_->list = WebRequest::PostForm(Modules::linkGetMoreGame, {{"table", "MoreGame"}});
    // Polls until CheckList sees the request done and cancels the timer.
    listCheck_ = RepeatAction(Modules::requestTime, Modules::requestTime, 1 << 30, [this] { CheckList(); });
}

void BoxMoreGame::CheckList() {
    if (!net_->list.isDone()) return;
    listCheck_.Cancel();
    const bool ok = net_->list.succeeded() && ShowList(net_->list.text());
    // Let go only after ShowList has read the answer's text.
    net_->list = WebRequest();
    if (!ok) return;  // the waiting indicator stays
    if (GameObject* list = gameObject()->FindChild(containIcon)) list->SetActive(true);
    if (GameObject* wait = gameObject()->FindChild(loading)) wait->SetActive(false);
}

bool BoxMoreGame::ShowList(const std::string& text) {
    const auto icons = ParseAnswer(text);
    if (!icons) {
        Log::Info("more games: the server has no list (\"" + text.substr(0, 40) + "\")");
        return false;
    }
    GameObject* container = gameObject()->FindChild(containIcon);
    const std::vector<GameObject*> children = container ? ButtonList::LiveChildren(container) : std::vector<GameObject*>{};
    if (children.empty()) {
        Log::Error("more-games box '" + gameObject()->name + "': '" + containIcon + "' has no icon button template");
        return false;
    }
    // The first child serves as both the template and the button of game 0; the other children are
    // left from an earlier list and make way for new copies.
    GameObject* first = children[0];
    for (size_t i = 1; i < children.size(); ++i) GameObject::Destroy(children[i]);
    if (auto* image = first->GetComponent<UIImage>()) {
        // Read only once: after an opening, the first button may carry the downloaded icon of game
        // 0. Putting the template's picture back before the loop also keeps that icon out of the
        // copies made from this button.
        if (!templateRead_) templateSprite_ = image->sprite;
        image->SetSprite(templateSprite_);
    }
    templateRead_ = true;

    iconMoreGame.clear();
    const std::string storeLink = Settings::GetString(kStoreLinkKey);
    for (size_t i = 0; i < icons->size(); ++i) {
        GameObject* button = i == 0 ? first : GameObject::Instantiate(first, container);
        // A negative column count would become a huge size_t, so it is raised to 0 first.
        if (i > 0) ButtonList::Place(first, button, i, static_cast<size_t>(std::max(0, iconColumns)), iconSpacing);
        // Added even for a game without an address, so that a position in iconMoreGame matches the
        // index kept in IconLoad.
        iconMoreGame.emplace_back();
        if (auto* game = button->GetComponent<ButtonIconGame>()) game->linkClick = storeLink;
        const std::string& address = (*icons)[i];
        if (address.empty() || address == "Null") continue;
        net_->icons.push_back({WebRequest::Get(address), button, i});
    }
    if (!net_->icons.empty()) iconCheck_ = RepeatAction(kIconCheck, kIconCheck, 1 << 30, [this] { CheckIcons(); });
    return true;
}

void BoxMoreGame::CheckIcons() {
    // Finished icons are shown before the erase below drops their requests. A failed download is
    // dropped too, without a retry, as is one whose button is gone; when none remain, the timer
    // stops.
    for (IconLoad& load : net_->icons)
        if (load.request.isDone() && load.button) ShowIcon(load);
    std::erase_if(net_->icons, [](IconLoad& load) { return load.request.isDone() || !load.button; });
    if (net_->icons.empty()) iconCheck_.Cancel();
}

void BoxMoreGame::ShowIcon(IconLoad& load) {
    auto* image = load.button->GetComponent<UIImage>();
    if (!load.request.succeeded() || !image) return;
    auto picture = load.request.Picture();
    if (!picture) return;  // the error is logged; the template's picture stays
    // A 200 x 300 picture is cut to 128 x 128 starting at row 172, a smaller one keeps its size.
    const int w = std::min(picture->width, kIconSize), h = std::min(picture->height, kIconSize);
    // The name depends only on the index, so a later opening puts its icon under the same texture
    // name.
    const std::string name = IconTexture(load.index);
    TextureCache::Put(name, Image::Crop(*picture, 0, picture->height - h, w, h));
    image->SetSprite(name);
    if (load.index < iconMoreGame.size()) iconMoreGame[load.index] = name;
}

void BoxMoreGame::ButConfirmClick() {
    // Same choice as in the credits box: the settings page's handle if set, else this object.
    GameObject* box = PageSetting::Instance && PageSetting::Instance->boxMoreGame ? PageSetting::Instance->boxMoreGame.Get()
                                                                                   : gameObject();
    MenuPopup::Close(box);
    PopupActions::Click();
}

void BoxMoreGame::ReadFields(const nlohmann::json& fields) {
    Fields::Read(fields, "containIcon", containIcon);
    Fields::Read(fields, "loading", loading);
    Fields::Read(fields, "btnConfirm", btnConfirm);
    Fields::Read(fields, "iconColumns", iconColumns);
    Fields::Read(fields, "iconSpacing", iconSpacing);
}
