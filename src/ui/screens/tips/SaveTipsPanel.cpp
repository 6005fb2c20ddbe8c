/*
 * Polls the store's fault in Update and, on the first one, sets the label's word and shows the
 * tip; isShowBox then stays set, so closing the tip does not start the polling again.
 */
#include "ui/screens/tips/SaveTipsPanel.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/Prefs.h"
#include "ui/common/UIWordItem.h"

int SaveTipsPanel::WordIdFor(engine::PrefsFault fault) {
    switch (fault) {
    case engine::PrefsFault::None:
        return 0;
    case engine::PrefsFault::Full:
        return kFullWordId;
    case engine::PrefsFault::Locked:
        return kLockedWordId;
    case engine::PrefsFault::Unwritable:
        return kUnwritableWordId;
    }
    return 0;
}

void SaveTipsPanel::Update() {
    if (isShowBox) {
        return;
    }
    // The starting -1 falls through, so the first Update asks at once; after that the time adds up
    // from 0 until it reaches 0.5.
    if (sinceCheck_ >= 0.0f && sinceCheck_ < kCheckPeriod) {
        sinceCheck_ += engine::Time::UnscaledDeltaTime();
        return;
    }
    sinceCheck_ = 0.0f;
    const int wordId = WordIdFor(engine::PlayerPrefs::Fault());
    if (wordId != 0) {
        ShowTip(wordId);
    }
}

void SaveTipsPanel::ShowTip(int wordId) {
    if (UIWordItem* label = words.Get()) {
        label->wordId = wordId;
        label->UpdateShow();
    }
    if (engine::Node* tip = root.Get()) {
        tip->SetActive(true);
    }
    isShowBox = true;
}

void SaveTipsPanel::OnClickCloseBtn() {
    if (engine::Node* tip = root.Get()) {
        tip->SetActive(false);
    }
}
