#pragma once
// UIContext — any value hung on a UI element, as one unnamed context and as named pairs. Reading
// a context as another type than it holds is a mistake: it logs an error and gives nothing.

#include <any>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Node.h"

class UIContext : public engine::Component {
public:
    std::any context;
    // Made on the first named attach.
    std::unique_ptr<std::map<std::string, std::any>> pairs;

    static void Attach(engine::Node& element, std::any value);
    static void Attach(engine::Node& element, const std::string& name, std::any value);
    // Removes the component at once; nothing without one.
    static void Dettach(engine::Node& element);

    // The context, or null without the component.
    static const std::any* Get(engine::Node& element);

    // The context as T; null without the component or the context, or (with an error line) when it
    // holds another type.
    template <class T> static T* Get(engine::Node& element) {
        bool attached = false;
        return Get<T>(element, attached);
    }
    template <class T> static T* Get(engine::Node& element, bool& isAttachedComponent) {
        auto* self = element.GetComponent<UIContext>();
        isAttachedComponent = self != nullptr;
        return self != nullptr ? Cast<T>(self->context, element) : nullptr;
    }
    // The named value as T; null when the component, the map or the name is missing.
    template <class T> static T* Get(engine::Node& element, const std::string& name) {
        auto* self = element.GetComponent<UIContext>();
        if (self == nullptr || self->pairs == nullptr) {
            return nullptr;
        }
        const auto it = self->pairs->find(name);
        return it != self->pairs->end() ? Cast<T>(it->second, element) : nullptr;
    }

private:
    template <class T> static T* Cast(std::any& value, engine::Node& element) {
        if (!value.has_value()) {
            return nullptr;
        }
        if (T* typed = std::any_cast<T>(&value)) {
            return typed;
        }
        WrongType(element, value.type(), typeid(T));
        return nullptr;
    }
    static void WrongType(engine::Node& element, const std::type_info& held, const std::type_info& asked);
};
