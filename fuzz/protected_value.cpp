// A stored protected record: its plain copy, a line feed, its scrambled copy; and a
// stored date.
#include "FuzzSupport.h"
#include "persistence/DateText.h"
#include "persistence/SaveLoadData.h"
#include "platform/store/KeyValueStore.h"

FUZZ_TARGET({
    const size_t cut = text.find('\n');
    Store::Get().SetString("Fuzz", std::string(text.substr(0, cut)));
    Store::Get().SetString("Fuzzmh", cut == std::string_view::npos ? "" : std::string(text.substr(cut + 1)));
    SaveLoadData::LoadData("Fuzz", true);
    SaveLoadData::GiaiMaVigenere(std::string(text), SaveLoadData::khoaBiMat());
    DateText::Parse(text);
})
