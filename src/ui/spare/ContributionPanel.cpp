#include "ui/spare/ContributionPanel.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"

void ContributionPanel::Start() {
    node().SetLocalScale(glm::vec3(1.0f));
}

void ContributionPanel::OnExitBtn() {
    node().engine().Destroy(node());
}
