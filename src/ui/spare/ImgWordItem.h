#pragma once
// ImgWordItem — a picture with words in it, one picture per language (sprList in LocalLanguage
// order). Shown when it starts; refreshed on a full table load only while it is enabled.

#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/core/Component.h"

class ImgWordItem : public engine::Component {
public:
    // Picture resource paths, index 0 English, 1 Chinese, 2 Japanese.
    std::vector<std::string> sprList;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    // The picture of the language in use (the first one when the list is shorter), at its own size.
    void RefreshInfo();
    void OnUpdateShowWordItems() { RefreshInfo(); }

private:
    engine::Connection loaded_;
};
