/*
 * Switches scenes in two steps: LoadScene stores a name, and ProcessPendingLoad later empties the
 * active scene, replaces it and runs the builder. Builders sit in one process-wide table, while
 * the pending name and the two scenes belong to a manager. Roots moved to the keep-alive scene are
 * outside the list a load destroys.
 */
#include "engine/core/SceneManager.h"

#include <map>

#include "engine/Log.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
std::map<std::string, SceneManager::Builder, std::less<>>& Builders() {
    // Created on first use, so registering from a static initialiser in another source file works.
    static std::map<std::string, SceneManager::Builder, std::less<>> builders;
    return builders;
}
} // namespace

namespace detail {
// Lets the templates in the header reach the manager without the full Engine type.
SceneManager* CurrentSceneManager() {
    Engine* e = Engine::Current();
    return e != nullptr ? &e->scenes() : nullptr;
}
} // namespace detail

void SceneManager::Register(const std::string& name, Builder builder) {
    Builders()[name] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) {
    return Builders().contains(name);
}

void SceneManager::Unregister(const std::string& name) {
    Builders().erase(name);
}

void SceneManager::LoadScene(const std::string& name) {
    SceneManager* sm = detail::CurrentSceneManager();
    if (sm == nullptr) {
        return;
    }
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + name + "' cannot be loaded: no scene of that name is registered");
        return;
    }
    sm->pending_ = name;
}

std::string SceneManager::ActiveSceneName() {
    SceneManager* sm = detail::CurrentSceneManager();
    return sm != nullptr ? sm->active_->name() : std::string();
}

Scene* SceneManager::ActiveScene() {
    SceneManager* sm = detail::CurrentSceneManager();
    return sm != nullptr ? sm->active_.get() : nullptr;
}

// Both scenes exist from the start, so they are dereferenced elsewhere without a null check.
SceneManager::SceneManager(Engine& engine)
    : engine_(engine), active_(std::make_unique<Scene>("")),
      keepAlive_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() = default;

// The node must be a root of its scene: Release gives null for others, and Adopt dereferences what
// it gets.
void SceneManager::KeepAlive(Node& root) {
    if (root.scene_ == keepAlive_.get() || root.scene_ == nullptr || root.IsDestroying()) {
        return;
    }
    keepAlive_->Adopt(root.scene_->Release(root));
}

void SceneManager::ProcessPendingLoad() {
    if (!pending_) {
        return;
    }
    const std::string name = *pending_;
    // Cleared before any handler or builder runs, so a LoadScene call made by one of them is kept
    // for the next time this step runs.
    pending_.reset();
    auto it = Builders().find(name);
    // Checked again because the name may have been unregistered since the request.
    if (it == Builders().end()) {
        Log::Error("Scene '" + name + "' cannot be loaded: no scene of that name is registered");
        return;
    }
    const Builder builder = it->second; // the builder may register scenes itself
    for (Node* root : active_->GetRootNodes()) {
        Handle<Node> h(root);
        if (h) {
            engine_.DestroyImmediate(*h);
        }
    }
    // Roots made by OnDestroy handlers of the old scene go with it.
    while (active_->rootCount() > 0) {
        engine_.DestroyImmediate(*active_->roots_.front());
    }
    // Made active before the builder runs, so ActiveScene() inside the builder already gives the
    // new scene.
    active_ = std::make_unique<Scene>(name);
    builder(*active_);
    sceneLoaded.Invoke(*active_);
}

void SceneManager::DestroyAll() {
    for (Scene* s : {active_.get(), keepAlive_.get()}) {
        // Reads the front root afresh each round, which also catches roots added during
        // destruction.
        while (s->rootCount() > 0) {
            engine_.DestroyImmediate(*s->roots_.front());
        }
    }
}

void DontDestroyOnLoad(Node* node) {
    if (node == nullptr) {
        return;
    }
    Node* root = node->root();
    if (root != node) {
        Log::Warning("DontDestroyOnLoad only works for root nodes; keeping the root '" + root->name() +
                     "' of '" + node->name() + "'");
    }
    node->engine().scenes().KeepAlive(*root);
}

} // namespace engine
