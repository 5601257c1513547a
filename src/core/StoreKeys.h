// Every key of the settings store the game uses, in one place: the fixed keys as constants and
// the composite keys as builders, so no file spells or concatenates a key by hand.
//
// A composite key is plain concatenation; numbers in it are decimal with no leading zeros
// (vehicle 12, front bumper item 3: "12FrontBumper3"). Vehicle ids, city numbers and kit
// items are never negative.
#pragma once
#include <string>
#include <string_view>

namespace StoreKeys {

// The value of "Car"+id, the kit-ownership keys and "FirstRun" that means owned / done; any
// other value or absence means not.
inline constexpr int kOwned = 3;
// The value of "Policy" once the privacy policy is accepted.
inline constexpr int kPolicyAccepted = 1;
// The value of "Policy" once personalised ads are declined (absent: not answered yet).
inline constexpr int kPolicyDeclined = 2;

inline constexpr std::string_view Currency = "Currency";            // int: the wallet
inline constexpr std::string_view Origin = "Origin";                // string: city word "Satu".."Delapan"
inline constexpr std::string_view Destination = "Destination";      // string: city word
inline constexpr std::string_view OriginID = "OriginID";            // int: city 1..8
inline constexpr std::string_view DestinationID = "DestinationID";  // int: city 1..8
inline constexpr std::string_view CarID = "CarID";                  // int: vehicle chosen for driving
inline constexpr std::string_view FirstRun = "FirstRun";            // int: kOwned once the grant is made
inline constexpr std::string_view Setir = "Setir";                  // string: "Setir", "Tombol", "Tilt"
inline constexpr std::string_view Graphic = "Graphic";              // string: "VeryLow" .. "Ultra"
inline constexpr std::string_view Traffic = "Traffic";              // string: "Low", "Medium", "High"
inline constexpr std::string_view counter = "counter";              // int: free-money uses left
inline constexpr std::string_view TargetTime = "TargetTime";        // int: Unix time of the gift refill
inline constexpr std::string_view FolderMP3 = "FolderMP3";          // string: music folder
inline constexpr std::string_view LastMP3 = "LastMP3";              // string: path of the last song
inline constexpr std::string_view Policy = "Policy";                // int: kPolicyAccepted, kPolicyDeclined
inline constexpr std::string_view IsFirst = "IsFirst";              // int: non-zero after the first splash
inline constexpr std::string_view UiScale = "UiScale";              // int: UI size in percent, 80..150
inline constexpr std::string_view Fullscreen = "Fullscreen";        // int: 1 fullscreen, 0 a window
inline constexpr std::string_view VolumeMaster = "VolumeMaster";    // float: 0..1, every sound
inline constexpr std::string_view VolumeEngine = "VolumeEngine";    // float: 0..1, the vehicle's engine
inline constexpr std::string_view VolumeMusic = "VolumeMusic";      // float: 0..1, the player's songs
inline constexpr std::string_view StartHour = "StartHour";          // int: game hour 0..23 a drive starts at
inline constexpr std::string_view DayLength = "DayLength";          // int: real minutes a game day lasts

enum class KitPart { FrontBumper, RearBumper, SideSkirt, Rims, Spoiler };
enum class Wheel { FL, FR, RL, RR };

// The part's word inside its keys: "FrontBumper", "RearBumper", "SideSkirt", "Rims", "Spoiler".
std::string_view KitPartName(KitPart part);

std::string KotaKey(int city);                          // "Kota"+N, string: display name of city 1..8
std::string CarKey(int id);                             // "Car"+id, int: kOwned when owned
std::string KitOwnedKey(int id, KitPart part, int item);  // id+part+item, int: kOwned when owned
std::string KitFittedKey(int id, KitPart part);         // id+part+"ID", int: fitted item index
std::string CamberKey(Wheel wheel, int id);             // "CamberFL"+id .., float: degrees
std::string AirSusKey(int id);                          // "AirSus"+id, float: ride-height offset
std::string LiveryKey(int id);                          // "Livery"+id, int: built-in livery, 0 = factory
std::string GambarKey(int id);                          // "Gambar"+id, string: gallery picture path
// The driving keys (vehicle/KeyBindings.h), strings in engine::Input's names: "Key"+action+n
// (n 1 or 2, the two keyboard keys of the action) and "Pad"+action (its pad button).
std::string KeyBindingKey(std::string_view action, int n);
std::string PadBindingKey(std::string_view action);

}  // namespace StoreKeys
