#pragma once
// The in-play item shop: a popup over the paused run where the player picks how many of
// one item to buy, at a fixed 200 bananas each (half with the mega-sale perk). Both
// ways out set the game clock back to 1.
//
// Widgets by child path: Panel/txtName, Panel/txtDesc (keyed labels), Panel/imgItem,
// Panel/txtNumberHaving, Panel/txtTotalPrice, Panel/btnExit, Panel/btnBuy,
// Panel/btnIncre, Panel/btnDes.
#include "core/Enums.h"
#include "platform/engine/Object.h"

struct Shop_Item;

class MiniShopItem : public ComponentT<MiniShopItem> {
public:
    static constexpr int kUnitPrice = 200;

    int number = 0;
    int megaSale = 1;
    TypeItemBuy type = TypeItemBuy::Magnet;

    void Start() override;
    void CallStart(TypeItemBuy item);
    int TotalPrice() const { return number * kUnitPrice / std::max(megaSale, 1); }
    void Redraw();
    void Up();
    void Down();
    void Buy();
    void Exit();
};
