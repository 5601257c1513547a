/*
 * Keeps one page active and the others inactive. The start and both page keys go through ShowPage,
 * whose clamping is what stops the keys at either end.
 */
#include "menu/LiveryPages.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "vehicle/SndPlayer.h"

#include <algorithm>
#include <cstddef>
#include <string>

ENGINE_REGISTER_TYPE(LiveryPages)

void LiveryPages::Reflect(engine::Reflector<LiveryPages>& r) {
    r.field("pages", &LiveryPages::pages);
    r.field("pageText", &LiveryPages::pageText);
    r.field("page", &LiveryPages::page);
    r.operation("NextPage", &LiveryPages::NextPage);
    r.operation("PrevPage", &LiveryPages::PrevPage);
    r.operation("ShowPage", &LiveryPages::ShowPage);
}

void LiveryPages::OnStart() { ShowPage(page); }

void LiveryPages::ShowPage(int index) {
    const int count = static_cast<int>(pages.size());
    // Without pages the upper bound would be -1, below the lower one, which std::clamp does not
    // allow, so 0 is taken directly. With six pages, NextPage on page 5 asks for 6, stays on 5 and
    // shows "6/6".
    page = count == 0 ? 0 : std::clamp(index, 0, count - 1);
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i]) pages[i]->SetActive(static_cast<int>(i) == page);
    if (pageText) pageText->text = std::to_string(count == 0 ? 0 : page + 1) + "/" + std::to_string(count);
}

void LiveryPages::NextPage() {
    ShowPage(page + 1);
    SndPlayer::playClick();
}

void LiveryPages::PrevPage() {
    ShowPage(page - 1);
    SndPlayer::playClick();
}
