// Sets the file dialog up for films: one filter "Video" (.avi, .mp4, .mpg, .mpeg, .wmv),
// the archives and programs never listed, a quick link to the player's videos folder. The
// game plays no video: this only configures the dialog, for a scene that would offer one.
// The dialog's settings are one for the program, so it replaces BrowserMP3's when it starts
// after it.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "media/BrowserSettings.h"

class BrowserVideo : public engine::Behaviour {
public:
    static void Reflect(engine::Reflector<BrowserVideo>&) {}
    static BrowserSettings VideoSettings();

protected:
    void OnStart() override;
};
