#pragma once
// SaveTipsPanel — tells the player, once per run, when progress cannot reach the disk: the store
// reports why (engine::PrefsFault) and the tip shows the matching word. The game goes on; what the
// store could not write is kept and written later (docs/profile.md).
//
// The store is asked at most every kCheckPeriod seconds of unscaled time (a look at its state, no
// file access).

#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Node;
enum class PrefsFault;
} // namespace engine
class UIWordItem;

class SaveTipsPanel : public engine::Component {
public:
    static constexpr float kCheckPeriod = 0.5f;
    static constexpr int kFullWordId = 316;
    static constexpr int kLockedWordId = 317;
    static constexpr int kUnwritableWordId = 318;

    // The word id that tells the player about this fault; 0 for none.
    static int WordIdFor(engine::PrefsFault fault);

    // The tip's visible part, and the label whose word it sets.
    engine::Handle<engine::Node> root;
    engine::Handle<UIWordItem> words;
    bool isShowBox = false;

    void Update() override;
    // Shows the tip with this word (the gallery shows it without a fault).
    void ShowTip(int wordId);
    void OnClickCloseBtn();

private:
    float sinceCheck_ = -1.0f;
};
