/*
 * Replaces a file by way of a temporary neighbour, so a failed write never touches the earlier
 * contents.
 */
#include "engine/app/FileWrite.h"

#include <fstream>
#include <system_error>

namespace engine {

bool ReplaceFile(const std::filesystem::path& file, std::string_view bytes, std::string& reason) {
    reason.clear();
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temp = file;
    temp += ".writing";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a late write error shows in the check below; `reason`
        // stays empty on that path.
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        // Taken before remove, which overwrites `ec`.
        reason = ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace engine
