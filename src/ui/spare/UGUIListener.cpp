/*
 * Passes pointer events on to whichever callbacks are set, handing each the node. A press is
 * remembered from OnPointerDown to OnPointerUp, and Update watches its age in between to report a
 * long press. The onUpNormalAni callback comes with an animation: the element grows on press,
 * shrinks on release, and the callback runs when the shrinking is done.
 */
#include "ui/spare/UGUIListener.h"

#include "engine/Handle.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tween.h"
#include "sound/BaseAudioMgr.h"
#include "ui/spare/ButtonState.h"

namespace {
void PlayButtonSound() {
    if (BaseAudioMgr::ins != nullptr) {
        BaseAudioMgr::ins->PlayNormalBtn();
    }
}
float Now() {
    return static_cast<float>(engine::Time::GameTime());
}
} // namespace

// Reusing the listener keeps callbacks that were set on it earlier.
UGUIListener* UGUIListener::Get(engine::Node& element) {
    if (auto* listener = element.GetComponent<UGUIListener>()) {
        return listener;
    }
    return element.AddComponent<UGUIListener>();
}

// An element without a ButtonState counts as clickable.
bool UGUIListener::CanAnimate() const {
    const auto* state = node().GetComponent<ButtonState>();
    return state == nullptr || state->isCanClick;
}

void UGUIListener::OnPointerClick(engine::PointerEventData& e) {
    if (onClickNoSound) {
        onClickNoSound(node());
    }
    if (onClickNoAni) {
        PlayButtonSound();
        onClickNoAni(node());
    }
    if (onClickData) {
        onClickData(node(), e);
    }
}

void UGUIListener::OnPointerDown(engine::PointerEventData& e) {
    isDown = true;
    lastIsDownTime = Now();
    // Kept because Update has no event of its own to give onLongPressData.
    lastPress_ = e;
    if (onDown) {
        onDown(node());
    }
    if (onUpNormalAni && CanAnimate()) {
        PlayButtonSound();
        engine::DOScale(node(), glm::vec3(1.2f, 1.2f, 1.0f), 0.15f).SetEase(engine::Ease::Linear);
    }
    if (onDownData) {
        onDownData(node(), e);
    }
}

void UGUIListener::OnPointerUp(engine::PointerEventData& e) {
    // A release without a recorded press skips the long-press callbacks, while onUp and the rest
    // below still run.
    if (isDown) {
        if (onLongPressUp) {
            onLongPressUp(node());
        }
        if (onLongPressUpData) {
            onLongPressUpData(node(), e);
        }
        isDown = false;
        // Allows the next press to report a long press again.
        isHolding = false;
    }
    if (onUp) {
        onUp(node());
    }
    if (onUpNormalAni && CanAnimate()) {
        engine::DOScale(node(), glm::vec3(1.0f), 0.15f)
            .SetEase(engine::Ease::Linear)
            .OnComplete([self = engine::Handle<UGUIListener>(this)] {
                // The tween lives with the node, so the listener may be gone; and the callback is read
                // again, since it may have been replaced while the element shrank.
                UGUIListener* listener = self.Get();
                // The callback therefore comes about 0.15 s after the release, and not at all if
                // the listener has gone.
                if (listener != nullptr && listener->onUpNormalAni) {
                    listener->onUpNormalAni(listener->node());
                }
            });
    }
    if (onUpData) {
        onUpData(node(), e);
    }
}

void UGUIListener::OnPointerEnter(engine::PointerEventData& e) {
    if (onEnter) {
        onEnter(node());
    }
    if (onEnterData) {
        onEnterData(node(), e);
    }
}

void UGUIListener::OnPointerExit(engine::PointerEventData& e) {
    if (onExit) {
        onExit(node());
    }
    if (onExitData) {
        onExitData(node(), e);
    }
}

void UGUIListener::OnSelect(engine::BaseEventData&) {}

void UGUIListener::OnUpdateSelected(engine::BaseEventData&) {
    if (onUpdateSelect) {
        onUpdateSelect(node());
    }
}

void UGUIListener::Update() {
    // isHolding limits this to one report per press, however long the finger stays down.
    if (isDown && !isHolding && Now() - lastIsDownTime > delay) {
        if (onLongPress) {
            onLongPress(node());
        }
        if (onLongPressData) {
            onLongPressData(node(), lastPress_);
        }
        lastIsDownTime = Now();
        isHolding = true;
    }
}
