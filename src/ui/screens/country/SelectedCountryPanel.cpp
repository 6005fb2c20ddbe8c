/*
 * Drives the choice of a country in steps. A continent button shows the list box and rebuilds
 * itemList from the config table; a click on an entry stores its id in curCountryID and passes it
 * to each live entry; sure instantiates a SelectedCountryBox and hands it that id. curCountryID
 * links the steps, with 0 meaning nothing chosen. Joining happens in the box, not here.
 */
#include "ui/screens/country/SelectedCountryPanel.h"

#include "config/CfgMgr.h"
#include "config/CountryNameCfg.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "profile/UserManager.h"
#include "ui/common/ScreenAnalytics.h"
#include "ui/screens/country/CountryItem.h"
#include "ui/screens/country/SelectedCountryBox.h"

void SelectedCountryPanel::Start() {
    node().SetLocalScale(glm::vec3(1.0f));
    const std::string word =
        UserManager::Ins != nullptr ? UserManager::Ins->GetWordWithID(kCountriesWordId) : std::string();
    // Labels and counts pair by index and the loop stops at the shorter list, so extra labels keep
    // their text. The counts are the fixed numbers of countryNumberList, not taken from the table.
    for (size_t i = 0; i < countryNumberTextList.size() && i < countryNumberList.size(); ++i) {
        if (engine::Text* text = countryNumberTextList[i].Get()) {
            text->SetText(std::to_string(countryNumberList[i]) + word);
        }
    }
    itemList.reserve(100);
}

void SelectedCountryPanel::OnStateBtn(int idx) {
    if (!haveClickState) {
        haveClickState = true;
        ScreenAnalytics::Send("OpenStateBox");
    }
    if (engine::Node* box = selectedCountryBox.Get()) {
        box->SetActive(true);
    }
    ShowCountryItems(idx);
}

void SelectedCountryPanel::ShowCountryItems(int idx) {
    ClearItems();
    const CfgMgr* cfg = CfgMgr::Instance.Get();
    if (cfg == nullptr) {
        return;
    }
    for (const auto& [id, row] : cfg->countryNameCfgDic) {
        // Ids carry the continent in the hundreds: idx 2 takes 201 to 299, while 200 and 300 fall
        // outside.
        if (id > idx * 100 && id < idx * 100 + 100) {
            CreateOneCountryItem(*row);
        }
    }
}

void SelectedCountryPanel::ClearItems() {
    for (const auto& item : itemList) {
        if (CountryItem* entry = item.Get()) {
            entry->node().engine().Destroy(entry->node());
        }
    }
    itemList.clear();
    // The old choice goes with its list, so sure does nothing until an entry of the new list is
    // clicked.
    curCountryID = 0;
}

void SelectedCountryPanel::CreateOneCountryItem(const CountryNameCfg& cfg) {
    engine::Node* node = engine::Instantiate(countryItemTemplate, scrollviewContent.Get());
    node->SetLocalPosition(glm::vec3(0.0f));
    CountryItem* item = node->GetComponent<CountryItem>();
    if (item == nullptr) {
        return;
    }
    // The callback holds a handle rather than this, so a click arriving after the panel is gone
    // finds null and returns.
    item->InitInfo(cfg, [h = engine::Handle<SelectedCountryPanel>(this)](int id) {
        SelectedCountryPanel* panel = h.Get();
        if (panel == nullptr) {
            return;
        }
        panel->curCountryID = id;
        for (const auto& entry : panel->itemList) {
            if (CountryItem* e = entry.Get()) {
                e->ClickCountryItem(id);
            }
        }
    });
    itemList.emplace_back(item);
}

void SelectedCountryPanel::OnSureBtn() {
    // Nothing to confirm before a country is chosen.
    if (curCountryID == 0) {
        return;
    }
    if (!haveClickCountry) {
        haveClickCountry = true;
        ScreenAnalytics::Send("OpenCountryBox");
    }
    engine::Node* box = engine::Instantiate(sureBoxTemplate, &node());
    if (auto* rt = box->GetComponent<engine::RectTransform>()) {
        rt->SetAnchoredPosition({0, 0});
        rt->SetSizeDelta({0, 0});
    }
    box->SetLocalRotation(glm::quat(1, 0, 0, 0));
    box->SetLocalScale(glm::vec3(1.0f));
    if (SelectedCountryBox* sure = box->GetComponent<SelectedCountryBox>()) {
        sure->InitInfo(curCountryID);
    }
}

void SelectedCountryPanel::OnExitBtn() {
    if (engine::Node* box = selectedCountryBox.Get()) {
        box->SetActive(false);
    }
}
