#include "platform/core/terminology.h"

#include <array>
#include <map>
#include <mutex>
#include <utility>

#include "platform/core/values.h"

namespace platform {

namespace {

struct DefaultTerm {
    std::string_view code;
    std::string_view text;
};

constexpr std::array<DefaultTerm, 4> kDefaults{{
    {"<9.1>", "Prefix A"},
    {"<9.9>", "Prefix B"},
    {"<9.10>", "Prefix C"},
    {"<545F>", "Other ID"},
}};

// The tokens ReplaceCustomDescriptions replaces; "<9.10>" cannot be mistaken for "<9.1>" because
// each token includes its closing bracket.
constexpr std::array<std::string_view, 3> kLevelTokens{"<9.1>", "<9.9>", "<9.10>"};

std::mutex g_mutex;
std::map<std::string, std::string, std::less<>> g_names;

} // namespace

std::string termText(std::string_view code) {
    {
        std::lock_guard lock(g_mutex);
        if (auto it = g_names.find(code); it != g_names.end()) {
            return it->second;
        }
    }
    for (const DefaultTerm& t : kDefaults) {
        if (t.code == code) {
            return std::string(t.text);
        }
    }
    return std::string(code);
}

void setTermText(std::string_view code, std::string text) {
    std::lock_guard lock(g_mutex);
    if (text.empty()) {
        g_names.erase(std::string(code));
    } else {
        g_names[std::string(code)] = std::move(text);
    }
}

void clearTermTexts() {
    std::lock_guard lock(g_mutex);
    g_names.clear();
}

} // namespace platform

std::string zebRepTermCode(std::string_view code) {
    return platform::termText(code);
}

std::string kvString::ReplaceCustomDescriptions(std::string_view text) {
    // One pass from left to right: a replacement is never scanned again, so a level name that
    // itself contains a token stays as the company wrote it.
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        bool replaced = false;
        if (text[i] == '<') {
            for (std::string_view token : platform::kLevelTokens) {
                if (text.substr(i, token.size()) == token) {
                    out += platform::termText(token);
                    i += token.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) {
            out += text[i++];
        }
    }
    return out;
}

void kvString::ReplaceCustomDescriptions() {
    m_text = ReplaceCustomDescriptions(m_text);
}
