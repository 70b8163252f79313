// The shop's catalogue (Data/shop.json).
#include "FuzzSupport.h"
#include "shop/ShopModel.h"

FUZZ_TARGET({ ShopModel::FromJson(std::string(text), "Data/fuzz.json"); })
