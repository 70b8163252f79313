#pragma once
// The global game state: everything that outlives a scene, as class-level fields.
// It is the live copy of the save game: GetSaveData fills it from the store when the
// persistent manager is created, and whoever changes a stored value saves it at once.
#include <functional>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/GameInfo.h"
#include "core/TaskLevel.h"
#include "platform/engine/Object.h"

class UIText;

// One level of a duration table: the cost (unused) and the duration in seconds.
struct UpgradeLevelItem {
    int costItem;
    int effectItem;
    UpgradeLevelItem(int costItem, int effectItem) : costItem(costItem), effectItem(effectItem) {}
};

// One line of the current language's line table.
struct ListTextFont {
    std::string textValue;
    int indexFont = 0;  // into Modules::listFont
    std::string textOne;  // the text when "[?]" is the number 1 ("Use a magnet."); "" = textValue
};

struct ListCodeFlag {
    std::string codeFlag;
    std::string iconFlag;  // sprite name
};

// A counter of the shop catalogue held by the persistent manager, read and written
// like a plain int field:  Modules::totalMagnet += 5;  int n = Modules::levelRhino;
// Before the manager exists, reads give 0 and writes are ignored, with an error line.
class StockProperty {
public:
    constexpr StockProperty(const char* name, TypeItemBuy item) : name_(name), upgrade_(false), index_(int(item)) {}
    constexpr StockProperty(const char* name, TypeItemUpgrade up) : name_(name), upgrade_(true), index_(int(up)) {}
    StockProperty(const StockProperty&) = delete;  // `auto n = Modules::totalMagnet` would keep the property

    operator int() const;
    StockProperty& operator=(int value);
    StockProperty& operator=(const StockProperty& other) { return *this = static_cast<int>(other); }
    StockProperty& operator+=(int delta) { return *this = static_cast<int>(*this) + delta; }
    StockProperty& operator-=(int delta) { return *this = static_cast<int>(*this) - delta; }

private:
    const char* name_;
    bool upgrade_;
    int index_;
};

class Modules {
public:
    static inline std::string codeLanguage = "EN";
    static inline std::vector<std::string> listFont;  // font resource names of the current language
    static inline std::vector<ListTextFont> listTextFont;
    static inline std::vector<ListCodeFlag> listFlag;
    static inline std::vector<int> dataLevel;
    static inline std::vector<TaskLevel> listTask;  // goal lists of the campaign, installed by TaskForLevel
    static inline int totalLevel = 72;
    static inline int indexTaskLevel = -1;
    static inline int numLevelPerPage = 12;
    static inline int soundSetting = 1;
    static inline int musicSetting = 1;
    static inline int NumberPageLoading = 0;
    static inline int highScore = 0;
    static inline int expPlayer = 0;
    static inline int totalCoin = 0;
    static inline std::vector<UpgradeLevelItem> listLevelMagnet;
    static inline std::vector<UpgradeLevelItem> listLevel2XBanana;
    static inline std::vector<UpgradeLevelItem> listLevelProtect;
    static inline std::vector<UpgradeLevelItem> listLevelRhino;
    static inline std::vector<UpgradeLevelItem> listLevelCarpet;
    static inline std::vector<UpgradeLevelItem> listLevelSkateboard;
    static inline bool runEndless = false;
    static inline int levelRun = 1;
    static inline float requestTime = 0.1f;
    static inline float maxTime = 3;
    static inline std::string linkGetMoreGame;  // filled from the settings by GetSaveData
    static inline type_RewardAds typeRewardVideo = type_RewardAds::None;
    static inline int coinRewardVideo = 200;
    static inline std::string oldScene = "Menu";
    static inline bool additiveIAP = false;
    static inline bool pauseTimeSave = false;
    static inline bool firstRecharge = false;
    static inline bool firstTutorial = false;
    static inline bool rateApp = false;
    static inline bool getFirstRecharge = false;
    static inline bool luckyCharm = false;
    static inline bool goldenBanana = false;
    static inline bool removeAds = false;
    static inline bool megaSale = false;
    static inline bool waterBounce = false;
    static inline bool airBounce = false;

    // Declared for the tools around the game; no rule reads them.
    static inline int levelBird = 0;
    static inline std::string gameName = GameInfo::kName;
    static inline std::string gameVersion = GameInfo::kVersion;
    static inline bool haveNative = false;
    static inline int costMagnet = 200, cost2XBanana = 200, costProtect = 200, costReborn = 500;
    static inline std::vector<UpgradeLevelItem> listLevelTransform;
    static inline std::vector<UpgradeLevelItem> listLevelBird;
    static inline Handle<GameObject> myFBController;  // the persistent managers object
    static inline Handle<GameObject> myAdController;
    static inline std::string myFBId, myFBName, myFBAvatarLink;
    static inline std::string myFBAvatar;  // sprite name
    static inline std::string linkPostFBScore, linkGetFBScore, linkGetFBScoreFriend;
    static inline int timeShowInterAd = 3;
    static inline int countTimeShow = 0;
    static inline std::string oldSceneShop = "Menu";
    static inline bool tabIAPBuyCoin = false;
    static inline bool tabShopItem = true;
    static inline bool special = false;

    // Stock and upgrade levels live in the shop catalogue of the persistent manager.
    static inline StockProperty totalMagnet{"totalMagnet", TypeItemBuy::Magnet};
    static inline StockProperty total2XBanana{"total2XBanana", TypeItemBuy::X2Banana};
    static inline StockProperty totalProtect{"totalProtect", TypeItemBuy::Protect};
    static inline StockProperty totalReborn{"totalReborn", TypeItemBuy::Reborn};
    // The stock of a play-screen item (magnet, double bananas, shield, revival); null for others.
    static StockProperty* StockOf(TypeItemBuy type);
    static inline StockProperty levelMagnet{"levelMagnet", TypeItemUpgrade::Magnet};
    static inline StockProperty level2XBanana{"level2XBanana", TypeItemUpgrade::X2Banana};
    static inline StockProperty levelProtect{"levelProtect", TypeItemUpgrade::Protect};
    static inline StockProperty levelRhino{"levelRhino", TypeItemUpgrade::Rhino};
    static inline StockProperty levelCarpet{"levelCarpet", TypeItemUpgrade::Carpet};
    static inline StockProperty levelSkateboard{"levelSkateboard", TypeItemUpgrade::Skateboard};

    // Fills the record from the store: duration tables, every stored value, the
    // language tables and the task tables. Only the persistent manager calls it.
    static void GetSaveData();
    // The eight duration tables, built afresh.
    static void BuildDurationTables();

    // The language tables (localization/LineTable.cpp). GetIndexLanguage settles and
    // stores codeLanguage and gives its language number; SetListTextFont builds the line
    // table and fonts of that language; GetFlagLanguage lists the languages with flags.
    static int GetIndexLanguage();
    static void SetListTextFont();
    static void GetFlagLanguage();

    // An interstitial now, if the advertising rules allow one (AdMobManager::showInterstitial).
    static void CheckShowInterAd();

    static bool HaveInternet();

    // The goal text of `typeTask` from the line table onto `textInput`, "[?]" = `number`, in
    // the line's font. With no line table loaded the label keeps its own text.
    static void SetTextTaskLevel(TypeTaskLevel typeTask, UIText* textInput, int number);
};
