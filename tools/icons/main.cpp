// quellor-icon-files: writes the program icon, in each size it is drawn at, as the PNG files of
// the freedesktop icon theme "hicolor":
//
//   quellor-icon-files OUTPUT-DIR NAME
//
// writes OUTPUT-DIR/16x16/apps/NAME.png and so on for every size of icon 128. Run at build time,
// so that the installed icons are the very pictures the windows show.

#include "resources/format/ResourceFormats.h"
#include "resources/format/ResourceSet.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <span>
#include <string>

namespace {

constexpr int kProgramIcon = 128;

// The width and height a PNG file gives in its header; 0 when it is no PNG.
std::pair<std::uint32_t, std::uint32_t> PngSize(std::span<const std::uint8_t> png)
{
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 24 || !std::equal(signature, signature + 8, png.begin()))
        return {0, 0};
    auto big = [&](std::size_t at) {
        return std::uint32_t{png[at]} << 24 | std::uint32_t{png[at + 1]} << 16 |
               std::uint32_t{png[at + 2]} << 8 | std::uint32_t{png[at + 3]};
    };
    return {big(16), big(20)};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: quellor-icon-files OUTPUT-DIR NAME\n";
        return 2;
    }
    const std::filesystem::path output = argv[1];
    const std::string name = argv[2];
    auto images = quellor::ParseIconGroup(
        quellor::BuiltInResources().find(quellor::ResourceType::Icon, kProgramIcon));
    if (!images || images->empty()) {
        std::cerr << "quellor-icon-files: the program has no readable icon " << kProgramIcon
                  << "\n";
        return 1;
    }
    for (std::span<const std::uint8_t> png : *images) {
        auto [width, height] = PngSize(png);
        if (width == 0 || width != height) {
            std::cerr << "quellor-icon-files: an image of icon " << kProgramIcon
                      << " is no square PNG\n";
            return 1;
        }
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        const std::filesystem::path folder = output / size / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        std::ofstream file(folder / (name + ".png"), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
        if (!file) {
            std::cerr << "quellor-icon-files: cannot write " << (folder / (name + ".png")).string()
                      << "\n";
            return 1;
        }
    }
    return 0;
}
