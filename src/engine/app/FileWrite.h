// Writing a whole file so that a reader never sees half of it: the bytes go to
// "<file>.writing" beside it, which then replaces the file in one rename.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Creates the file's folder when missing. On failure returns false, leaves any earlier
// file as it was, removes the temporary file and puts the system's reason in `reason`
// (empty when the stream gave none).
bool ReplaceFile(const std::filesystem::path& file, std::string_view bytes, std::string& reason);

}  // namespace engine
