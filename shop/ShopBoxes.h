#pragma once
// The boxes of the shop's pages: an item bought with bananas (BoxItems), a banana pack
// (BoxShopPack) and a perk (BoxShopSpecial) bought through the store. Each finds its
// widgets by child path (below) and its goods in the catalogue at index `type`.
//
//   BoxItems:       Title, Icon, Desc, Having, btnBuy (child 1 the price)
//   BoxShopPack:    Title, Icon, Bananas, Bonus (entries: child 0 icon, child 1 "xN"), btnBuy/Price
//   BoxShopSpecial: Title, Desc, btnBuy/Price
// Data: {"type": "BoxShopPack", "pack": "Medium"} (BoxItems "item", BoxShopSpecial "offer").
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/Enums.h"
#include "platform/engine/Object.h"

class UIButton;
class UIText;
struct Shop_Item;
struct Shop_Pack;
struct Shop_Special;

// The store identifier of a pack or an offer.
namespace IAP_PRODUCT {
std::string Of(TypeNormalPack pack);
std::string Of(TypeSpecialPack offer);
}  // namespace IAP_PRODUCT

class BoxItems : public ComponentT<BoxItems> {
public:
    TypeItemBuy type = TypeItemBuy::Magnet;
    int megaSale = 1;  // price divisor: 2 with the mega-sale perk

    void Start() override;
    void Update() override;
    void ReadFields(const nlohmann::json& fields) override;

    int Price() const;
    void Draw();
    void Buy();

private:
    const Shop_Item* Record() const;
    int shownHaving_ = -1;
};

class BoxShopPack : public ComponentT<BoxShopPack> {
public:
    TypeNormalPack type = TypeNormalPack::Mini;
    std::string productID;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void ReadFields(const nlohmann::json& fields) override;

    void SetItemBonus();
    void Buy();
    void LoadPrice();

private:
    const Shop_Pack* Record() const;
    void CentreBonusRow(GameObject* bonus, size_t shown);
    Transient<TimerHandle> retry_;
    Transient<std::optional<float>> bonusRowX_;  // the row's place in the layout, for a full row
};

class BoxShopSpecial : public ComponentT<BoxShopSpecial> {
public:
    TypeSpecialPack type = TypeSpecialPack::LuckyCharm;
    std::string productID;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void ReadFields(const nlohmann::json& fields) override;

    // Hides the box when its perk is owned.
    void CheckOwned();
    void Buy();
    void LoadPrice();

private:
    const Shop_Special* Record() const;
    Transient<TimerHandle> retry_;
};

// Shared by the store-priced boxes: the store's price of the product named `name` onto
// `price` ("???" until there is one); `productID` becomes the product's identifier.
// True when a non-empty price was shown.
bool LoadStorePrice(const std::string& name, UIText* price, std::string& productID);
// "x" + n.
std::string CountText(int n);
// Whether the perk of an offer is owned.
bool OwnsOffer(TypeSpecialPack offer);
