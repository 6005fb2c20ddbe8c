#pragma once
// What a road object does to a racer that touches it: obstacles (CubeCell), ramps (RampCell),
// speed pads (SpeedCell) and coins (GoldItem). The road objects know nothing of the racers, so
// the racers' contact components pass each touch here with the part they touched.

class BallAI;
class GoldItem;
class PlayerBall;

namespace engine {
class Node;
}

class RoadContacts {
public:
    // The player touched `touched` (a collider's node). True when it was a road object.
    static bool PlayerTouched(PlayerBall& player, engine::Node& touched);
    // A computer racer touched `touched`. True when it was a road object.
    static bool AiTouched(BallAI& ai, engine::Node& touched);

    static void PlayerOnCube(PlayerBall& player);
    static void PlayerOnRamp(PlayerBall& player);
    static void PlayerOnSpeedPad(PlayerBall& player);
    static void PlayerOnGold(PlayerBall& player, GoldItem& gold);
    static void AiOnRamp(BallAI& ai);
};
