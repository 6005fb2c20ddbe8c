#pragma once
// BallStage — the main screen's 3D stage behind its canvas: the player's ball in use, turning on a
// podium, under the menus' sky. The ball is the race's ball (a sphere wearing the skin texture of
// `usingBallSkinID`), drawn by the game's renderer; it follows the skin in use as soon as it changes
// (a purchase or a choice in the shop). Every frame the stage places ball and podium over `spot`, a
// rect of the layout, so they sit where the layout leaves them room on any window shape.

#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Camera;
class MeshRenderer;
class Node;
class RectTransform;
class Scene;
} // namespace engine

class BallStage : public engine::Component {
public:
    // Degrees a second the ball turns about its own axis (a third with reduced motion).
    static constexpr float kTurnSpeed = 40.0f;
    // The ball turns for this long after the screen opens, the skin in use changes or the player
    // presses or types anything, then slows to a stop over kSettleSeconds: a screen left alone comes
    // to rest and draws no frames (a phone's battery), and any touch sets the ball going again.
    static constexpr float kTurnSeconds = 8.0f;
    static constexpr float kSettleSeconds = 1.5f;
    // The stage's distance in front of the camera, world units.
    static constexpr float kDepth = 12.0f;

    engine::Handle<engine::RectTransform> spot;
    engine::Handle<engine::Camera> camera;
    // The ball's turning node and its skin.
    engine::Handle<engine::Node> ball;
    engine::Handle<engine::MeshRenderer> skin;
    // The light behind the ball.
    engine::Handle<engine::Node> rays;
    // Ball and podium together, placed over the spot.
    engine::Handle<engine::Node> stand;

    void Start() override;
    void LateUpdate() override;

    // The skin the ball wears now (0 before the first frame).
    int shownSkin() const { return shownSkin_; }
    // Whether the ball is turning now.
    bool turning() const { return turnLeft_ > 0.0f; }
    // World units per screen pixel at the stage's depth.
    float WorldPerPixel() const;

private:
    void FollowSkin();
    void Place();
    int shownSkin_ = 0;
    float angle_ = 0.0f;
    // Seconds of turning left, the settling included.
    float turnLeft_ = kTurnSeconds + kSettleSeconds;
};

// The camera, its light, the sky and the ball on its podium, as roots of scene, standing over spot.
BallStage* BuildBallStage(engine::Scene& scene, engine::RectTransform* spot);
