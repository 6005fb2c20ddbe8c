/*
 * Remembers the countdown's digit and passes it, with this component's node, to the layout's
 * drawing callback if one is set.
 */
#include "ui/screens/pause/PauseCountdown.h"

#include "engine/core/Node.h"

void PauseCountdown::ShowDigit(int value) {
    digit = value;
    if (showDigit) {
        showDigit(node(), value);
    }
}
