#pragma once
// SelectedCountryPanel — choosing a country: the continent buttons (each labelled with its number of
// countries), the list of one continent's countries, and sure, which opens the confirmation box for
// the chosen one. Sure does nothing until a country has been chosen. "OpenStateBox" and
// "OpenCountryBox" go out at most once per panel.

#include <array>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/core/Component.h"
#include "engine/core/Templates.h"

namespace engine {
class Node;
class Text;
} // namespace engine
class CountryItem;
class CountryNameCfg;

class SelectedCountryPanel : public engine::Component {
public:
    // Word after each continent button's count ("countries").
    static constexpr int kCountriesWordId = 109;

    engine::Handle<engine::Node> selectedStateBox;
    engine::Handle<engine::Node> selectedCountryBox;
    engine::Template countryItemTemplate;
    engine::Handle<engine::Node> scrollviewContent;
    engine::Template sureBoxTemplate;
    std::vector<engine::Handle<engine::Text>> countryNumberTextList;
    std::vector<engine::Handle<CountryItem>> itemList;
    int curCountryID = 0;
    bool haveClickState = false;
    bool haveClickCountry = false;
    std::array<int, 5> countryNumberList{45, 35, 48, 54, 16};

    void Start() override;
    void OnStateBtn(int idx);
    // The entries of continent idx's countries, in table order.
    void ShowCountryItems(int idx);
    void ClearItems();
    void CreateOneCountryItem(const CountryNameCfg& cfg);
    void OnSureBtn();
    void OnExitBtn();
};
