#pragma once
// UIWordItem — puts one word of the word table on the text label of its node and keeps it in the
// language in use: shown when it starts, again after every full table load. A word with a "{0}"
// ("Unlock {0}?") shows value in its place.

#include <cstdint>
#include <string>

#include "engine/Event.h"
#include "engine/core/Component.h"

class UIWordItem : public engine::Component {
public:
    int32_t wordId = 0;
    // What the word's "{0}" stands for; empty for a word shown as it is.
    std::string value;

    void Start() override;
    void OnDestroy() override;

    // The label shows the row's Word (with value in its "{0}").
    void UpdateShow();
    // Sets value and shows the word with it at once.
    void SetValue(const std::string& shown);

private:
    engine::Connection loaded_;
};
