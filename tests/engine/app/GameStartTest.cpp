// The game program's start: a start scene that is there but cannot be read ends the program
// with a message and a failing exit code, not a black screen that exits 0.
#include "support/World.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct Started {
    int code = -1;
    std::string output;   // stdout and stderr
};

Started StartGame(const fs::path& data, const std::string& scene) {
    const fs::path log = data / "out.txt";
    // Its own user folder: the program opens the settings store at start.
    const std::string command = "ALSOFT_DRIVERS=null LINTAS_USER_DIR=\"" + (data / "user").string() + "\" \"" + std::string(LINTAS_BINARY_DIR) + "/app/lintas\" --headless --frames 2 --data \"" +
                                data.string() + "\" --scene \"" + scene + "\" > \"" + log.string() + "\" 2>&1";
    Started s;
    const int status = std::system(command.c_str());
    s.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    s.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return s;
}

TEST(GameStart, AStartSceneThatCannotBeReadEndsTheGameWithAnError) {
    const fs::path data = test::MakeTempDir("lintas-start");
    fs::create_directories(data / "scenes");
    const struct {
        const char* scene;
        std::string text;
        int code;
        const char* mentions;
    } cases[] = {
        {"Empty", R"({"objects": []})", 0, ""},
        {"Broken", R"({"objects": [)", 1, "the start scene \"Broken\" cannot be loaded"},
        {"TooBig", R"({"objects": [{"id": 1, "position": [1e400, 0, 0]}]})", 1, "number overflow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        std::ofstream(data / "scenes" / (std::string(c.scene) + ".scene.json")) << c.text;
        const Started s = StartGame(data, c.scene);
        EXPECT_EQ(s.code, c.code) << s.output;
        EXPECT_NE(s.output.find(c.mentions), std::string::npos) << s.output;
    }
    fs::remove_all(data);
}

}  // namespace
