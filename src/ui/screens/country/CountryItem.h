#pragma once
// CountryItem — one entry of the country list: the country's flag ball and name on a background
// that shows whether it is the chosen one. A press hands its country id to the list.

#include <array>
#include <functional>
#include <string>

#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
} // namespace engine
class CountryNameCfg;

class CountryItem : public engine::Component {
public:
    engine::Handle<engine::Text> countryName;
    engine::Handle<engine::Image> flagBall;
    // Index 0: normal, 1: chosen.
    std::array<std::string, 2> boxSprList;
    int countryID = 0;
    std::function<void(int)> clickCallback;

    void Start() override;
    void InitInfo(const CountryNameCfg& cfg, std::function<void(int)> callback);
    void OnBtnClick();
    // The chosen background when id is this entry's country, else the normal one.
    void ClickCountryItem(int id);
};
