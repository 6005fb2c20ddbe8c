/*
 * Fills a bare root node with the quit box and registers that builder under the path
 * HintPanel::quitBox holds by default, so RegisterQuitTemplates has to run before the back key can
 * open the box.
 */
#include "ui/screens/quit/QuitLayout.h"

#include "engine/core/Node.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sound/BtnClickAudio.h"
#include "ui/kit/Pieces.h"
#include "ui/kit/UiKit.h"
#include "ui/screens/quit/QuitBox.h"

using Style = uikit::ButtonStyle;

void BuildQuitBox(engine::Node& root) {
    // Added before the buttons, as each of them binds to a method of this instance.
    auto* box = root.AddComponent<QuitBox>();
    engine::Node* card = &uikit::Card(root, {.size = {uikit::kPopupWidth, 600}})->node();
    engine::RectTransform* question = uikit::Element(card, "Question", {740, 200}, {0, 110});
    uikit::TextStyle style = uikit::style::Body(uikit::colour::Hex(uikit::colour::kNavy));
    style.fontSize = 60;
    style.overflow = engine::TextOverflow::Shrink;
    uikit::CentredLabel(&question->node(), QuitBox::kQuestionWordId, style);
    // Bound as Silent because the click sound comes from the BtnClickAudio added to the button
    // below. Centres at -190 and 190 with widths of 320 leave 60 units between the two buttons.
    engine::Button* yes = uikit::Bind(uikit::MakeButton(card, {.style = Style::Secondary,
                                                               .word = QuitBox::kYesWordId,
                                                               .size = {320, 136},
                                                               .pos = {-190, -150},
                                                               .name = "BtnYes"}),
                                      box, &QuitBox::OnYesBtn, uikit::Click::Silent);
    yes->node().AddComponent<BtnClickAudio>();
    // The back key does not look for this button: HintPanel::CloseTopmost searches for the name
    // BtnClose, and this one is called BtnNo.
    engine::Button* no = uikit::Bind(uikit::MakeButton(card, {.style = Style::Primary,
                                                              .word = QuitBox::kNoWordId,
                                                              .size = {320, 136},
                                                              .pos = {190, -150},
                                                              .name = "BtnNo"}),
                                     box, &QuitBox::OnNoBtn, uikit::Click::Silent);
    no->node().AddComponent<BtnClickAudio>();
    // The corner close (the back key's) answers No.
    uikit::CornerClose(card, box, &QuitBox::OnNoBtn);
}

void RegisterQuitTemplates() {
    engine::Templates::Register("UI/Panel/QuitBox", BuildQuitBox);
}
