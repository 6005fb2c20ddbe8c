#pragma once
// Base of the game's plain manager objects: made by their owner, then initialised once.

class ManagerBase {
public:
    virtual ~ManagerBase() = default;
    virtual void Init() = 0;
};
