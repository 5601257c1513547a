#include "engine/render/TextureAssets.h"

#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {
// Unreadable files come back as the checker with their own error line (Texture::Load).
const bool kLoadersAdded = [] {
    for (const char* extension : {"png", "jpg", "jpeg"}) {
        Resources::AddLoader(extension, [](const std::filesystem::path& file) -> std::unique_ptr<Object> {
            return Texture::Load(file);
        });
    }
    return true;
}();
}  // namespace

Texture* TextureAssets::Load(std::string_view resourcePath) {
    if (Texture* t = Resources::Load<Texture>(resourcePath)) return t;
    auto checker = Texture::Checker(64, std::string(resourcePath));
    return static_cast<Texture*>(&Resources::Register(std::string(resourcePath), std::move(checker)));
}

}  // namespace engine
