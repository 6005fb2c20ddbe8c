#pragma once
// Something a canvas draws in its RectTransform: an image or a text. Graphics are drawn in tree
// order (later ones on top) and, when raycastTarget is set, can be hit by the pointer.

#include "engine/Color.h"
#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    Graphic();
    ~Graphic() override;

    Color color = Color::White();
    bool raycastTarget = true;

    const Color& GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    RectTransform& rectTransform() const;

private:
    Handle<RectTransform> rect_;
};

} // namespace engine
