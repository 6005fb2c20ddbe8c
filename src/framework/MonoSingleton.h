#pragma once
// MonoSingleton<T> — a component that is reached as the one T of the running game:
//
//     class AudioMgr : public FrameWork::MonoSingleton<AudioMgr> { ... };
//     if (AudioMgr* audio = AudioMgr::Instance()) { ... }
//
// Instance() takes a T already placed in a loaded scene, or makes one on a new keep-alive node
// named "<T>(singleton)". Once any T has been destroyed the game is shutting down (or the scene
// that held it is gone), so Instance() gives nothing from then on instead of making a new one that
// would outlive its owner. Type names in the messages are the full C++ names ("Game::AudioMgr").
//
// Main thread only: making the node is an engine operation. A subclass that overrides OnDestroy
// calls MonoSingleton<T>::OnDestroy() too.

#include <mutex>
#include <string>

#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "framework/DebugTool.h"
#include "framework/TypeName.h"

namespace FrameWork {

template <class T> class MonoSingleton : public engine::Component {
public:
    static T* Instance() {
        if (applicationIsQuitting) {
            engine::Log::Warning("Instance '" + TypeName<T>() + "' is called on application quit.");
            return nullptr;
        }
        // Recursive, so a T whose Awake asks for Instance() does not lock itself out.
        std::lock_guard lock(_lock);
        if (!_instance) {
            const auto found = engine::FindObjectsOfType<T>();
            _instance = found.empty() ? nullptr : found.front();
            if (found.size() > 1) {
                DebugTool::LogError("Instance '" + TypeName<T>() + "' is more than 1 singleton!");
                return _instance.Get();
            }
            if (!_instance) {
                engine::Node* node = engine::Node::Create(TypeName<T>() + "(singleton)");
                _instance = node->AddComponent<T>();
                engine::DontDestroyOnLoad(node);
            }
        }
        return _instance.Get();
    }

    void OnDestroy() override { applicationIsQuitting = true; }

protected:
    MonoSingleton() = default;

    // A handle, so a destroyed T reads as nothing rather than a dangling pointer.
    static inline engine::Handle<T> _instance;
    static inline std::recursive_mutex _lock;
    static inline bool applicationIsQuitting = false;
};

} // namespace FrameWork
