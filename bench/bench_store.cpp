// The settings store on the per-frame path (wallet refresh, key reads) and one committed write.
#include "core/Keuangan.h"
#include "core/StoreKeys.h"
#include "engine/app/Paths.h"
#include "engine/store/SettingsStore.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using engine::SettingsStore;

namespace {

// A temporary user folder holding a store with about as many keys as a player who owns the
// whole garage (ten vehicles, their kits, camber and liveries).
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "lintas-bench-store-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        engine::Paths::SetUserDir(dir_);
        SettingsStore::ResetInstance();
        SettingsStore& store = SettingsStore::Instance();
        for (int id = 0; id < 10; ++id) {
            store.SetInt(StoreKeys::CarKey(id), StoreKeys::kOwned);
            for (StoreKeys::KitPart part : {StoreKeys::KitPart::FrontBumper, StoreKeys::KitPart::RearBumper,
                                            StoreKeys::KitPart::SideSkirt, StoreKeys::KitPart::Rims,
                                            StoreKeys::KitPart::Spoiler}) {
                for (int item = 0; item < 6; ++item) {
                    store.SetInt(StoreKeys::KitOwnedKey(id, part, item), StoreKeys::kOwned);
                }
                store.SetInt(StoreKeys::KitFittedKey(id, part), 1);
            }
            for (StoreKeys::Wheel wheel : {StoreKeys::Wheel::FL, StoreKeys::Wheel::FR, StoreKeys::Wheel::RL,
                                           StoreKeys::Wheel::RR}) {
                store.SetFloat(StoreKeys::CamberKey(wheel, id), -1.5f);
            }
            store.SetInt(StoreKeys::LiveryKey(id), id);
        }
        Keuangan::LoadCurrency();  // stores the starting wallet: the key is present from here on
    }
    ~BenchFolder() {
        SettingsStore::ResetInstance();
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

private:
    fs::path dir_;
};

SettingsStore& Store() {
    static BenchFolder folder;
    return SettingsStore::Instance();
}

// Both scenes call this every frame.
void BM_LoadCurrency(benchmark::State& state) {
    Store();
    for (auto _ : state) {
        Keuangan::LoadCurrency();
        benchmark::DoNotOptimize(Keuangan::currency);
    }
}
BENCHMARK(BM_LoadCurrency);

void BM_GetInt(benchmark::State& state) {
    SettingsStore& store = Store();
    const std::string key = StoreKeys::KitOwnedKey(7, StoreKeys::KitPart::Rims, 4);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(key));
}
BENCHMARK(BM_GetInt);

// One committed write (WAL append, no fsync), as a purchase or a settings change makes.
void BM_SetInt(benchmark::State& state) {
    SettingsStore& store = Store();
    int value = 0;
    for (auto _ : state) store.SetInt(StoreKeys::CarID, value++);
}
BENCHMARK(BM_SetInt);

}  // namespace

BENCHMARK_MAIN();
