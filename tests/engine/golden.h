#pragma once

#include <fstream>
#include <sstream>
#include <string>

// The golden text at tests/<relative> (empty when the file cannot be read). When `actual` differs
// from it, `actual` is written beside the golden as "<golden>.actual" so that a reviewer can diff
// the two; the caller still compares.
inline std::string golden_text(const std::string& relative, const std::string& actual) {
    const std::string path = std::string(ZV_TEST_SOURCE_DIR) + "/" + relative;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (actual != text.str()) {
        std::ofstream(path + ".actual", std::ios::binary) << actual;
    }
    return text.str();
}
