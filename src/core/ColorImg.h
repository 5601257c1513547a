// A colour switch for a UI picture: a list of colours and the index applied last. The
// headlight button puts every ColorImg of the scene on index 1 (night: the dashboard lit)
// when the lamps come on and back on index 0 (day) when they go off.
//
//   { "type": "ColorImg", "fields": { "isActive": true, "updateOnEnable": true,
//       "colors": [[1, 1, 1, 1], [1, 0.72, 0.42, 1]] } }
//
// It colours the Image and the RawImage of its own object (or the ones set in the scene).
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace engine {
class Image;
class RawImage;
}  // namespace engine

class ColorImg : public engine::Behaviour {
public:
    bool isActive = false;            // the component may change colours
    engine::Image* image = nullptr;   // empty: the Image of this object, taken on creation
    engine::RawImage* rawImage = nullptr;   // empty: the RawImage of this object
    bool updateOnEnable = false;      // re-apply `indexColor` whenever the object comes on
    bool updateIndexZero = false;     // on creation, the picture's own colour becomes colors[0]
    int indexColor = 0;               // index applied last
    std::vector<engine::Color> colors;

    static void Reflect(engine::Reflector<ColorImg>& r);

    // Gives the picture(s) colors[index] and remembers the index; an index outside the list,
    // or a switch that is not active, changes nothing.
    void setColor(int index);
    // Between the first two colours: 1 after 0, 0 after anything else.
    void toogleColor();

protected:
    void OnCreate() override;
    void OnEnable() override;
    bool ticks() const override { return false; }
};
