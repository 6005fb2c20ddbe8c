#include "ui/screens/quit/QuitBox.h"

#include "platform/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"

void QuitBox::OnYesBtn() {
    engine::Log::Info("The player quits from the main screen");
    node().engine().Quit();
}

void QuitBox::OnNoBtn() {
    node().engine().Destroy(node());
}
