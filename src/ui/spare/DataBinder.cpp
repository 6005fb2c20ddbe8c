#include "ui/spare/DataBinder.h"

#include "platform/core/Node.h"

DataBinder* DataBinder::Get(engine::Node& element) {
    if (auto* binder = element.GetComponent<DataBinder>()) {
        return binder;
    }
    return element.AddComponent<DataBinder>();
}
