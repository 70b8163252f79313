// What the game reads at start from files a player or a download can change: the
// settings file and everything that interprets it (layers, the collision matrix, the
// save tables, the services' numbers), the store's product list and the games
// service's file. Each reads the same input.
#include "FuzzSupport.h"
#include "persistence/SaveLoadData.h"
#include "platform/data/Settings.h"
#include "platform/engine/Layers.h"
#include "platform/physics/Physics2D.h"
#include "platform/purchasing/TestStore.h"
#include "platform/render/SortingLayers.h"
#include "platform/services/desktop/LocalGames.h"

FUZZ_TARGET({
    const std::string input(text);
    Settings::Clear();
    Settings::LoadText(input);
    Layers::Reload();
    SortingLayers::Reload();
    Layers::NameToLayer("Ground");
    SortingLayers::IndexOf("UI");
    Physics2D::ReloadLayerCollisionMatrix();
    SaveLoadData::ReloadKey();
    TestStoreOptions::FromSettings("");
    Settings::GetInt("eventsLogMaxBytes", 1);
    Settings::GetFloat("houseAdCloseAfter", 1);
    Settings::GetBool("fuzz", false);
    Settings::GetString("remoteSettingsUrl");

    TestStore::ParseProducts(input, "Data/store_products.json");
    LocalGamesOptions games;
    games.data = "";
    LocalGames(games).ReadData(input);
})
