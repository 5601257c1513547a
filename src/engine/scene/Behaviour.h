// A component that can be switched off on its own: while `enabled` is false it gets no
// ticks, and switching it back calls OnEnable again.
#pragma once
#include "engine/scene/Component.h"

namespace engine {

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool enabledSelf() const override { return enabled_; }

private:
    bool enabled_ = true;
};

}  // namespace engine
