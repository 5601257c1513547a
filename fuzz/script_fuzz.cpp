// Automation scripts: every line is parsed and checked before the first command runs.
#include "FuzzSupport.h"

#include "engine/app/AutomationScript.h"
#include "engine/app/Log.h"

#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Root();
    std::vector<engine::ScriptCommand> commands;
    std::string error;
    engine::AutomationScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), commands, error);
    engine::Log::ClearHistory();
    return 0;
}
