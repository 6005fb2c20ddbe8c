#pragma once
// "TypeSheet": a screen of texts in the three languages, for looking at type as a player sees
// it (`rollway --scene TypeSheet --screenshot out.png --after 1`): headings in the display
// face, wrapped paragraphs with each language's line breaks, the characters whose forms differ
// between Chinese and Japanese, outlined and shadowed text over a picture, and labels that
// shrink or end with an ellipsis. A 1080 × 1920 canvas matched on the width, like the screens.

namespace engine {
class Scene;
}

void RegisterTypeSheetScene();
void BuildTypeSheetScene(engine::Scene& scene);
