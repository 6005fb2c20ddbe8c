#include "ui/spare/UIContext.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "framework/TypeName.h"

namespace {
UIContext& Ensure(engine::Node& element) {
    if (auto* self = element.GetComponent<UIContext>()) {
        return *self;
    }
    return *element.AddComponent<UIContext>();
}
} // namespace

void UIContext::Attach(engine::Node& element, std::any value) {
    Ensure(element).context = std::move(value);
}

void UIContext::Attach(engine::Node& element, const std::string& name, std::any value) {
    UIContext& self = Ensure(element);
    if (self.pairs == nullptr) {
        self.pairs = std::make_unique<std::map<std::string, std::any>>();
    }
    (*self.pairs)[name] = std::move(value);
}

void UIContext::Dettach(engine::Node& element) {
    if (auto* self = element.GetComponent<UIContext>()) {
        engine::DestroyImmediate(self);
    }
}

const std::any* UIContext::Get(engine::Node& element) {
    auto* self = element.GetComponent<UIContext>();
    return self != nullptr ? &self->context : nullptr;
}

void UIContext::WrongType(engine::Node& element, const std::type_info& held, const std::type_info& asked) {
    engine::Log::Error(fmt::format("UIContext on '{}' holds {}, not {}", element.name(),
                                   FrameWork::DemangledTypeName(held), FrameWork::DemangledTypeName(asked)));
}
