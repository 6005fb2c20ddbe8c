/*
 * Yes asks the engine to quit, while No destroys the node carrying this component.
 */
#include "ui/screens/quit/QuitBox.h"

#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"

void QuitBox::OnYesBtn() {
    engine::Log::Info("The player quits from the main screen");
    node().engine().Quit();
}

void QuitBox::OnNoBtn() {
    node().engine().Destroy(node());
}
