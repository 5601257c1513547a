// MenuManager: liveries: the built-in ones previewed, bought or won by an ad, the gallery
// picture, and the reset to the factory picture.
//
// A vehicle owns one livery at a time: its gallery picture when one is stored (free, and it
// wins), else its built-in livery (0, the factory picture, until one is bought). The owned
// livery is what its body shows whenever the menu starts, a vehicle comes on show and the
// drive starts (OwnedLivery). A built-in livery may be tried on for free, but a preview that
// is not paid for goes back to the owned livery as soon as the livery section is out of view
// (another section, another panel), the player browses to another vehicle, or the drive
// starts. A livery costs its price exactly, and one the vehicle owns is never sold again: a
// bought livery that a gallery picture covers goes back on for nothing ("Pakai").
// A gallery picture that cannot be read changes nothing: the owned livery stays on and no
// key is written; the section says why.
#include "menu/MenuManager.h"

#include "core/Keuangan.h"
#include "core/StoreKeys.h"
#include "engine/app/Log.h"
#include "engine/app/NumberFormat.h"
#include "engine/app/Paths.h"
#include "engine/files/FileDialog.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "menu/OwnedLivery.h"
#include "vehicle/SndPlayer.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace {

engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }

int StoredNumber(int id) { return Store().GetInt(StoreKeys::LiveryKey(id)); }

// True when `inner` is `outer` or lies below it (both resolved).
bool Within(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    auto o = outer.begin();
    for (auto i = inner.begin(); o != outer.end(); ++i, ++o)
        if (i == inner.end() || *i != *o) return false;
    return true;
}

// The loader's reason starts with the whole path; the section has room for the file's name.
std::string PictureReason(const std::string& path, const std::string& why) {
    const std::string name = std::filesystem::path(path).filename().string();
    return why.starts_with(path) ? name + why.substr(path.size()) : name + " " + why;
}

}  // namespace

void MenuManager::ReflectLivery(engine::Reflector<MenuManager>& r) {
    r.field("vehicleMaterial", &MenuManager::vehicleMaterial);
    r.field("vehicleRims", &MenuManager::vehicleRims);
    r.field("vehicleLivery", &MenuManager::vehicleLivery);
    r.field("LiveryShop", &MenuManager::LiveryShop);
    r.field("LiveryNumber", &MenuManager::LiveryNumber);
    r.field("LiveryText", &MenuManager::LiveryText);
    r.field("LiverySection", &MenuManager::LiverySection);
    r.field("LiveryShopText", &MenuManager::LiveryShopText);
    r.field("LiveryMessage", &MenuManager::LiveryMessage);
    r.field("LiveryBuyText", &MenuManager::LiveryBuyText);
    r.field("LiveryAdKey", &MenuManager::LiveryAdKey);
    r.operation("CariGambarBody", &MenuManager::CariGambarBody);
    r.operation("ManagemenLivery", &MenuManager::ManagemenLivery);
    r.operation("PasangLivery", &MenuManager::PasangLivery);
    r.operation("BeliLivery", &MenuManager::BeliLivery);
    r.operation("ResetLivery", &MenuManager::ResetLivery);
    r.operation("AdsLivery", &MenuManager::AdsLivery);
    r.operation("TombolTutupLivery", &MenuManager::TombolTutupLivery);
}

engine::Material* MenuManager::BodyOf(int id) const {
    return id >= 0 && static_cast<std::size_t>(id) < vehicleMaterial.size() ? vehicleMaterial[static_cast<std::size_t>(id)]
                                                                             : nullptr;
}

engine::Texture* MenuManager::FactoryOf(int id) const {
    return id >= 0 && static_cast<std::size_t>(id) < vehicleLivery.size() ? vehicleLivery[static_cast<std::size_t>(id)]
                                                                            : nullptr;
}

void MenuManager::SayLivery(const std::string& message) {
    if (LiveryMessage) LiveryMessage->text = message;
}

// ---- the owned livery ----------------------------------------------------------------------

void MenuManager::StartLivery() {
    // A new menu (a new run, or back from the drive) reads the picture file again: it may
    // have changed or gone since.
    ApplyOwnedLivery(true);
}

void MenuManager::ApplyOwnedLivery(bool reread) {
    LiveryNumber = StoredNumber(ID);
    if (LiveryText) LiveryText->text = std::to_string(LiveryNumber);
    engine::Material* body = BodyOf(ID);
    if (!body) return;
    const OwnedLivery::Result r = OwnedLivery::Apply(ID, *body, FactoryOf(ID), reread);
    if (r.error.empty()) {
        SayLivery("");
        return;
    }
    SayLivery("Gambar galeri tidak bisa dibaca: " + PictureReason(Store().GetString(StoreKeys::GambarKey(ID)), r.error) +
              ". Terpasang " + (r.number == 0 ? std::string("cat pabrik") : "livery " + std::to_string(r.number)) + ".");
}

void MenuManager::PutBackPreview() {
    if (previewOn_ < 0) return;
    const int id = previewOn_;
    previewOn_ = -1;
    if (engine::Material* body = BodyOf(id)) OwnedLivery::Apply(id, *body, FactoryOf(id), false);
}

void MenuManager::ManagemenLivery() {
    PutBackPreview();
    engine::Show(LiveryShop, false);
    ApplyOwnedLivery(false);
}

void MenuManager::LiveryFrame() {
    if (previewOn_ < 0 || !LiverySection || LiverySection->activeInHierarchy()) return;
    PutBackPreview();
    engine::Show(LiveryShop, false);
    SayLivery("");
}

// ---- built-in liveries ---------------------------------------------------------------------

void MenuManager::PasangLivery(int nomor) {
    if (!OwnedLivery::IsBuiltIn(nomor)) {
        engine::Log::Warning("MenuManager: there is no built-in livery {}", nomor);
        return;
    }
    engine::Material* body = BodyOf(ID);
    if (body && !OwnedLivery::PutBuiltIn(*body, nomor, FactoryOf(ID))) {
        engine::Log::Warning("MenuManager: built-in livery {} has no picture", nomor);
        return;
    }
    LiveryNumber = nomor;
    const int stored = StoredNumber(ID);
    const bool picture = Store().HasKey(StoreKeys::GambarKey(ID));
    // The body now shows what the vehicle wears only when this is its livery and no picture
    // covers it; anything else is a preview, put back later unless it is paid for.
    previewOn_ = (nomor == stored && !picture) ? -1 : ID;
    if (nomor == stored) engine::Log::Info("Benar");
    if (OwnedUnderPicture()) {
        // Bought before the picture was chosen: it may go back on, for nothing.
        Offer("Livery " + std::to_string(nomor) + " sudah milikmu", false);
        SayLivery("");
    } else if (nomor == stored || nomor == 0) {
        // Owned: nothing to offer. The factory picture is every vehicle's own; Reset puts it
        // on for good.
        engine::Show(LiveryShop, false);
        SayLivery(nomor == 0 ? "Cat pabrik: tekan Reset untuk memakainya."
                             : "Livery " + std::to_string(nomor) + " sudah milikmu.");
    } else {
        Offer("Livery " + std::to_string(nomor) + ": " + engine::NumberFormat::N0(OwnedLivery::kPrice), true);
        SayLivery("");
    }
}

void MenuManager::Offer(const std::string& line, bool forSale) {
    if (LiveryShopText) LiveryShopText->text = line;
    if (LiveryBuyText) LiveryBuyText->text = forSale ? "Beli " + std::to_string(OwnedLivery::kPrice) : "Pakai";
    engine::Show(LiveryAdKey, forSale);
    engine::Show(LiveryShop, true);
}

bool MenuManager::OwnedUnderPicture() const {
    return LiveryNumber != 0 && LiveryNumber == StoredNumber(ID) && Store().HasKey(StoreKeys::GambarKey(ID));
}

bool MenuManager::RefuseOwnedLivery() {
    if (LiveryNumber != 0 && LiveryNumber != StoredNumber(ID)) return false;
    if (LiveryShopText)
        LiveryShopText->text = LiveryNumber == 0 ? "Cat pabrik sudah milikmu: tekan Reset"
                                                 : "Livery " + std::to_string(LiveryNumber) + " sudah milikmu";
    engine::Show(LiveryShop, true);
    return true;
}

void MenuManager::BeliLivery() {
    if (OwnedUnderPicture()) {
        // Owned already: it goes back on in place of the picture, and nothing is charged.
        GrantLivery();
        return;
    }
    if (RefuseOwnedLivery()) return;
    const int wallet = Store().GetInt(StoreKeys::Currency);
    if (wallet < OwnedLivery::kPrice) {
        // Money short: the free-money offer while a gift is left, else the warning.
        engine::Show(counter > 0 ? Shop : warningPanel, true);
        return;
    }
    Keuangan::DeductCurrency(OwnedLivery::kPrice);
    GrantLivery();
}

void MenuManager::AdsLivery() {
    if (OwnedUnderPicture() || RefuseOwnedLivery()) return;
    StartRewarded(&MenuManager::RewardedLivery, WarningConnection);
}

void MenuManager::TombolTutupLivery() {
    engine::Show(LiveryShop, false);
    SndPlayer::playClick();
}

void MenuManager::GrantLivery() {
    Store().SetInt(StoreKeys::LiveryKey(ID), LiveryNumber);
    Store().DeleteKey(StoreKeys::GambarKey(ID));
    if (engine::Material* body = BodyOf(ID)) {
        OwnedLivery::PutBuiltIn(*body, LiveryNumber, FactoryOf(ID));
        OwnedLivery::Forget(ID, *body);
    }
    if (previewOn_ == ID) previewOn_ = -1;
    engine::Show(LiveryShop, false);
    if (LiveryText) LiveryText->text = std::to_string(LiveryNumber);
    SayLivery("Livery " + std::to_string(LiveryNumber) + " terpasang.");
}

void MenuManager::ResetLivery() {
    if (engine::Material* body = BodyOf(ID)) {
        OwnedLivery::PutBuiltIn(*body, 0, FactoryOf(ID));
        OwnedLivery::Forget(ID, *body);
    }
    Store().SetInt(StoreKeys::LiveryKey(ID), 0);
    Store().DeleteKey(StoreKeys::GambarKey(ID));
    if (previewOn_ == ID) previewOn_ = -1;
    LiveryNumber = 0;
    engine::Show(LiveryShop, false);
    if (LiveryText) LiveryText->text = "0";
    SayLivery("Cat pabrik terpasang.");
    SndPlayer::playClick();
}

// ---- the gallery picture -------------------------------------------------------------------

void MenuManager::CariGambarBody() {
    const std::filesystem::path pictures = engine::Paths::UserPicturesDir();
    std::error_code ec;
    std::filesystem::path home = std::filesystem::weakly_canonical(engine::Paths::HomeDir(), ec);
    if (ec) home = engine::Paths::HomeDir();
    engine::FileDialogOptions o;
    o.title = "Pilih gambar PNG atau JPEG";
    // The dialog never goes above its root: the home, unless the pictures folder lies elsewhere.
    o.root = Within(pictures, home) ? home : pictures;
    o.start = pictures;
    o.extensions = {".png", ".jpg", ".jpeg"};
    o.quickLinks = {{"Gambar", pictures}, {"Rumah", home}};
    // The picture is for the vehicle on show when the dialog opened.
    const int id = ID;
    engine::FileDialog::Open(o, [this, id](std::optional<std::filesystem::path> file) {
        PictureChosen(id, file ? file->string() : std::string());
    });
    SndPlayer::playClick();
}

void MenuManager::PictureChosen(int id, const std::string& path) {
    engine::Log::Info("Image path: " + path);
    if (path.empty()) return;   // cancelled
    engine::Material* body = BodyOf(id);
    if (!body) {
        engine::Log::Warning("MenuManager: vehicle {} has no body material; the picture is not used", id);
        return;
    }
    std::string why;
    if (!OwnedLivery::PutPicture(id, *body, path, &why)) {
        engine::Log::Warning("MenuManager: the picture {}; the livery stays as it was", why);
        SayLivery("Gambar tidak bisa dipakai: " + PictureReason(path, why) + ".");
        return;
    }
    Store().SetString(StoreKeys::GambarKey(id), path);
    if (previewOn_ == id) previewOn_ = -1;
    engine::Show(LiveryShop, false);
    SayLivery("Gambar " + std::filesystem::path(path).filename().string() + " terpasang.");
}
