#include "core/ColorImg.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

void ColorImg::Reflect(engine::Reflector<ColorImg>& r) {
    r.field("isActive", &ColorImg::isActive);
    r.field("image", &ColorImg::image);
    r.field("rawImage", &ColorImg::rawImage);
    r.field("updateOnEnable", &ColorImg::updateOnEnable);
    r.field("updateIndexZero", &ColorImg::updateIndexZero);
    r.field("indexColor", &ColorImg::indexColor);
    r.field("colors", &ColorImg::colors);
    r.operation("setColor", &ColorImg::setColor);
    r.operation("toogleColor", &ColorImg::toogleColor);
}

void ColorImg::OnCreate() {
    if (!image) image = GetComponent<engine::Image>();
    if (!rawImage) rawImage = GetComponent<engine::RawImage>();
    // The scene's own colour of the picture stands for the day entry, so a designer only
    // lists the night colour's place.
    if (updateIndexZero && !colors.empty()) {
        if (image) {
            colors[0] = image->color;
        } else if (rawImage) {
            colors[0] = rawImage->color;
        }
    }
}

void ColorImg::OnEnable() {
    // A picture switched on after the lamps changed catches up here: FindObjectsOfType in
    // the headlight button reaches active objects only.
    if (updateOnEnable && gameObject().activeInHierarchy()) setColor(indexColor);
}

void ColorImg::setColor(int index) {
    if (!isActive) return;
    if (index < 0 || static_cast<std::size_t>(index) >= colors.size()) return;
    const engine::Color& c = colors[static_cast<std::size_t>(index)];
    if (image) image->color = c;
    if (rawImage) rawImage->color = c;
    indexColor = index;
}

void ColorImg::toogleColor() {
    if (colors.size() < 2) return;
    setColor(indexColor == 0 ? 1 : 0);
}

ENGINE_REGISTER_TYPE(ColorImg)
