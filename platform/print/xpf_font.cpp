/*
 * Turns font records into their 66-byte form and back, and gives distinct records process-wide
 * numbers. The byte form is also the registry's lookup key, so two records share a number exactly
 * when all their bytes agree. Callers go from record to number and from number to a copy of the
 * record. A registered record is not altered afterwards: modifying a font copies it, changes the
 * copy and registers that. Display names are built as strings and then cut to the caller's buffer.
 */
#include "platform/print/xpf_font.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

// The largest value a 16-bit short holds, so the cast of the table size to short in NumberLocked
// cannot overflow.
constexpr std::size_t kMaxFonts = 32767;

// Low byte first whatever the host's byte order: 0x0102 is stored as 02 01.
void put_word(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t get_word(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

// Process-wide table of registered font records; index i holds font number i + 1.
class FontRegistry {
public:
    static FontRegistry& Instance() {
        static FontRegistry registry;
        return registry;
    }

    short Number(const xpf_font_spec& spec) {
        std::lock_guard lock(m_mutex);
        return NumberLocked(spec);
    }

    bool Lookup(short font, xpf_font_spec& out) {
        std::lock_guard lock(m_mutex);
        // Testing for less than 1 first keeps a negative number from turning into a huge index in
        // the cast.
        if (font < 1 || static_cast<std::size_t>(font) > m_specs.size()) {
            return false;
        }
        // The record is copied out under the lock, because a later push_back may move the vector's
        // storage.
        out = m_specs[static_cast<std::size_t>(font) - 1];
        return true;
    }

    // The default gets its number on first request, so that number depends on what was registered
    // before it.
    short Default() {
        std::lock_guard lock(m_mutex);
        return NumberLocked(DefaultSpec());
    }

    static xpf_font_spec DefaultSpec() {
        xpf_font_spec spec;
        spec.SetFaceName("Arial");
        spec.point_size = 10;
        spec.point_width = 10;
        return spec;
    }

private:
    // The caller must hold m_mutex. It is not recursive, so the public methods share this one
    // instead of calling each other.
    short NumberLocked(const xpf_font_spec& spec) {
        const xpf_font_spec::Bytes key = spec.ToBytes();
        if (auto found = m_numbers.find(key); found != m_numbers.end()) {
            return found->second;
        }
        // Tested after the search, so a record already known still gets its number when the table
        // is full.
        if (m_specs.size() >= kMaxFonts) {
            return 0;
        }
        m_specs.push_back(spec);
        // Taken after the push, so the first record gets 1 and 0 stays free to mean no font.
        const auto number = static_cast<short>(m_specs.size());
        m_numbers.emplace(key, number);
        return number;
    }

    std::mutex m_mutex;
    std::vector<xpf_font_spec> m_specs;
    std::map<xpf_font_spec::Bytes, short> m_numbers;
};

} // namespace

// Needs 66 readable bytes at b. The signed fields keep their bit pattern, so the word 0xFFFF
// becomes -1 and ToBytes writes 0xFFFF again.
xpf_font_spec xpf_font_spec::FromBytes(const std::uint8_t* b) {
    xpf_font_spec s;
    s.origin_os = get_word(b + 0);
    s.os_version = get_word(b + 2);
    std::memcpy(s.face_name.data(), b + 4, kFontFaceSize);
    s.point_size = static_cast<std::int16_t>(get_word(b + 36));
    s.point_width = static_cast<std::int16_t>(get_word(b + 38));
    s.baseline = static_cast<std::int16_t>(get_word(b + 40));
    s.char_set = static_cast<std::int16_t>(get_word(b + 42));
    s.ave_width = static_cast<std::int16_t>(get_word(b + 44));
    s.attributes = get_word(b + 46);
    s.modifiers = get_word(b + 48);
    // The user data words lie at offsets 50 to 56 and the filler words at 58 to 64, the last
    // ending at byte 66.
    for (std::size_t i = 0; i < 4; ++i) {
        s.user_data[i] = get_word(b + 50 + 2 * i);
        s.filler[i] = get_word(b + 58 + 2 * i);
    }
    return s;
}

xpf_font_spec::Bytes xpf_font_spec::ToBytes() const {
    Bytes b{};
    put_word(b.data() + 0, origin_os);
    put_word(b.data() + 2, os_version);
    std::memcpy(b.data() + 4, face_name.data(), kFontFaceSize);
    put_word(b.data() + 36, static_cast<std::uint16_t>(point_size));
    put_word(b.data() + 38, static_cast<std::uint16_t>(point_width));
    put_word(b.data() + 40, static_cast<std::uint16_t>(baseline));
    put_word(b.data() + 42, static_cast<std::uint16_t>(char_set));
    put_word(b.data() + 44, static_cast<std::uint16_t>(ave_width));
    put_word(b.data() + 46, attributes);
    put_word(b.data() + 48, modifiers);
    for (std::size_t i = 0; i < 4; ++i) {
        put_word(b.data() + 50 + 2 * i, user_data[i]);
        put_word(b.data() + 58 + 2 * i, filler[i]);
    }
    return b;
}

std::string xpf_font_spec::FaceName() const {
    const auto end = std::find(face_name.begin(), face_name.end(), '\0');
    return std::string(face_name.begin(), end);
}

void xpf_font_spec::SetFaceName(std::string_view name) {
    // Clears what a longer earlier name left behind. Those bytes count in ToBytes, so leftovers
    // would give equal-looking fonts different numbers.
    face_name.fill('\0');
    const std::size_t n = std::min(name.size(), kFontFaceSize - 1);
    std::copy_n(name.begin(), n, face_name.begin());
}

void xpf_font_spec::SetColour(std::uint32_t rgb) {
    // 0x00123456 becomes word 0 = 0x3456 and word 1 = 0x0012, the order Colour puts together
    // again.
    user_data[0] = static_cast<std::uint16_t>(rgb & 0xFFFF);
    user_data[1] = static_cast<std::uint16_t>(rgb >> 16);
}

short xpf_font_default(short /*printer*/) {
    return FontRegistry::Instance().Default();
}

std::unique_ptr<xpf_font_spec> xpf_fs_construct(short font) {
    auto spec = std::make_unique<xpf_font_spec>();
    if (!FontRegistry::Instance().Lookup(font, *spec)) {
        *spec = FontRegistry::DefaultSpec();
    }
    return spec;
}

// Taking the pointer by value is enough: the record is freed when the parameter ends.
void xpf_fs_destruct(std::unique_ptr<xpf_font_spec> /*spec*/) {}

short xpf_fs_font_num(const xpf_font_spec& spec) {
    return FontRegistry::Instance().Number(spec);
}

short xpf_font_modify(short font, std::uint16_t set, std::uint16_t clear) {
    xpf_font_spec spec;
    if (!FontRegistry::Instance().Lookup(font, spec)) {
        return 0;
    }
    // Clearing comes after setting, so a bit in both masks ends up off. Modifiers 1 with set 4 and
    // clear 1 give 4.
    spec.modifiers = static_cast<std::uint16_t>((spec.modifiers | set) & ~clear);
    return FontRegistry::Instance().Number(spec);
}

namespace {

std::string pretty_name(const xpf_font_spec& spec, short style, std::size_t face_size) {
    std::string face = spec.FaceName();
    if (face.size() > face_size) {
        face.resize(face_size);
    }
    if (style == 0) {
        return face;
    }
    std::string text = face + ", " + std::to_string(spec.point_size) + " pt";
    std::string chars;
    const auto add = [&chars](bool on, const char* word) {
        if (on) {
            chars += chars.empty() ? word : std::string(" ") + word;
        }
    };
    add(spec.IsBold(), "Bold");
    add(spec.IsItalic(), "Italic");
    add(spec.IsUnderline(), "Underline");
    add(spec.IsStrikeOut(), "Strike-out");
    if (!chars.empty()) {
        text += ", " + chars;
    }
    return text;
}

} // namespace

int xpf_fs_pretty_name(const xpf_font_spec& spec, short style, char* buffer, int buffer_size, int face_size) {
    if (buffer == nullptr || buffer_size <= 0) {
        return 0;
    }
    // A negative face size counts as 0 here, as the cast would otherwise make it a huge limit.
    const std::string text = pretty_name(spec, style, static_cast<std::size_t>(std::max(face_size, 0)));
    // One byte is kept for the terminator: "Arial, 10 pt" in a buffer of 10 becomes "Arial, 10",
    // length 9.
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(buffer_size) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

namespace platform {
std::string font_pretty_name(const xpf_font_spec& spec) {
    // Roomy enough that nothing is cut here: 32 bytes of face, the size and all four
    // characteristics stay under 80.
    char buffer[200];
    const int n = xpf_fs_pretty_name(spec, 1, buffer, sizeof buffer, 32);
    return std::string(buffer, static_cast<std::size_t>(n));
}
} // namespace platform
