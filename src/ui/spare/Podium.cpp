/*
 * Start records where the balls rest and gives them pictures; Update then bounces them about those
 * positions while isMoving is set.
 */
#include "ui/spare/Podium.h"

#include <algorithm>
#include <string>

#include "engine/Random.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"

void Podium::Start() {
    oriBallPosList.clear();
    std::vector<int> drawn;
    for (const auto& ball : ballList) {
        engine::Image* image = ball.Get();
        // A missing image still gets an entry, which keeps the positions aligned with ballList by
        // index.
        oriBallPosList.push_back(image != nullptr ? glm::vec2(image->node().localPosition())
                                                  : glm::vec2(0.0f));
        // Three different balls out of the 21 pictures.
        int n = 0;
        // Draws 1 to 21 again on a repeat; the size test ends the loop once all 21 are used up.
        do {
            n = engine::Random::Global().Range(1, 22);
        } while (std::find(drawn.begin(), drawn.end(), n) != drawn.end() && drawn.size() < 21);
        drawn.push_back(n);
        if (image != nullptr) {
            image->SetSprite("UI/MainScene/BallOnTap/" + std::to_string(n + 100));
        }
    }
}

void Podium::Update() {
    if (isMoving) {
        StepBounce(ballList, shaderList, oriBallPosList);
    }
}
