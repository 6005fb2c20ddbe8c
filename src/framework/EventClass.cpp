/*
 * Defines the static events that raisers and listeners share.
 */
#include "framework/EventClass.h"

engine::Event<> EventClass::OnFinishLoadCfgs;
engine::Event<> EventClass::OnTimerPerSecond;
engine::Event<> EventClass::OnTimerPerMin;
