/*
 * Sets its node to full scale on start and destroys the whole node on exit.
 */
#include "ui/spare/ContributionPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"

void ContributionPanel::Start() {
    node().SetLocalScale(glm::vec3(1.0f));
}

void ContributionPanel::OnExitBtn() {
    node().engine().Destroy(node());
}
