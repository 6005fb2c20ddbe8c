#pragma once
// Scenes by name. Each scene is built by a registered C++ builder ("Loading", "MainScene", "Game").
//
// LoadScene only records the request; the engine carries it out at the end of the frame, after the
// frame's pending destroys: every root of the active scene is destroyed (roots marked with
// DontDestroyOnLoad live in a separate keep-alive scene and stay), then a fresh scene of that name
// becomes active and its builder runs. The last request of a frame wins. An unknown name is an
// error line and changes nothing.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

class Engine;

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    // Builders are shared by every engine of the process; registering a name again replaces it.
    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);
    static void Unregister(const std::string& name);
    static void LoadScene(const std::string& name);
    static std::string ActiveSceneName();
    static Scene* ActiveScene();

    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    Scene& active() { return *active_; }
    Scene& keepAlive() { return *keepAlive_; }
    bool loadPending() const { return pending_.has_value(); }
    // Raised after a scene's builder ran.
    Event<Scene&> sceneLoaded;

    // Moves a root into the keep-alive scene.
    void KeepAlive(Node& root);
    // The engine's end-of-frame step.
    void ProcessPendingLoad();
    // Destroys every root of both scenes (engine shutdown).
    void DestroyAll();

    // Calls f(root) for every root of the active scene, then of the keep-alive scene.
    template <class F> void ForEachRoot(F&& f) {
        for (Scene* s : {active_.get(), keepAlive_.get()}) {
            for (Node* root : s->GetRootNodes()) {
                f(*root);
            }
        }
    }

private:
    Engine& engine_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> keepAlive_;
    std::optional<std::string> pending_;
};

// Keeps a root node (and everything under it) across scene loads. A non-root: a warning, and its
// root is kept.
void DontDestroyOnLoad(Node* node);

// Every component of type T in the loaded scenes (active scene first, then the keep-alive one);
// only active and enabled ones unless includeInactive.
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

namespace detail {
SceneManager* CurrentSceneManager();
}

template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    if (SceneManager* sm = detail::CurrentSceneManager()) {
        sm->ForEachRoot([&](Node& root) {
            auto found = root.GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), found.begin(), found.end());
        });
    }
    return out;
}

} // namespace engine
