#pragma once
// SelectedCountryBox — the confirmation box: the chosen country's flag ball and name; yes joins the
// country (the hub saves it and announces it), no closes the box.

#include "engine/Handle.h"
#include "engine/core/Component.h"
#include "ui/common/PanelInit.h"

namespace engine {
class Image;
class Text;
} // namespace engine
class UIWordItem;

class SelectedCountryBox : public engine::Component, public IPanelInitId {
public:
    engine::Handle<engine::Image> flag;
    engine::Handle<engine::Text> countryName;
    // "Join {0}?" with the country's name.
    engine::Handle<UIWordItem> titleWord;
    int countryID = 0;

    void Start() override;
    void InitInfo(int countryIdx) override;
    void OnYesBtn();
    void OnNoBtn();
};
