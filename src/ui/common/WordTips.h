#pragma once
// WordTips — the floating tip text: puts a text on its label and plays the rising animation of its
// first child. Reached from UI events and animations bound on the screens, and shows every hint the
// profile hub raises (UserManager::ShowHint) while it is enabled.

#include <string>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Animator;
class Text;
} // namespace engine

class WordTips : public engine::Component {
public:
    // The last one woken; cleared when it goes.
    static WordTips* Instance;

    engine::Handle<engine::Text> contentText;
    // The animator of the first child, found when it wakes.
    engine::Handle<engine::Animator> animator;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Show(const std::string& content);
    // The word with line breaks, as CommonFunc::UIWord gives it.
    void Show(int wordId);

private:
    engine::Connection hint_;
};
