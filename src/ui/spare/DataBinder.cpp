/*
 * Reuses the element's binder when there is one, so repeated calls share one value.
 */
#include "ui/spare/DataBinder.h"

#include "engine/core/Node.h"

DataBinder* DataBinder::Get(engine::Node& element) {
    if (auto* binder = element.GetComponent<DataBinder>()) {
        return binder;
    }
    return element.AddComponent<DataBinder>();
}
