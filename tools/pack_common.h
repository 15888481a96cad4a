#pragma once
// The shared driver of the table packers: read the source, pack it, write the output atomically, and
// fail with "source:line: message" so the build stops at the faulty line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

#include "game/services/table_packing.h"

inline int packMain(int argc, char** argv, const char* tool,
                    const std::function<PackedTable(std::string_view)>& pack) {
    namespace fs = std::filesystem;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SOURCE OUTPUT\n", tool);
        return 2;
    }
    const std::string source = argv[1];
    const fs::path output = argv[2];
    std::ifstream in(source, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in || in.bad()) {
        std::fprintf(stderr, "%s: cannot read %s\n", tool, source.c_str());
        return 1;
    }
    PackedTable packed = pack(text.str());
    if (!packed.ok) {
        std::fprintf(stderr, "%s:%s\n", source.c_str(), packed.error.c_str());
        return 1;
    }
    std::error_code ec;
    if (output.has_parent_path()) fs::create_directories(output.parent_path(), ec);
    fs::path temp = output;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(packed.bytes.data(), static_cast<std::streamsize>(packed.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "%s: cannot write %s\n", tool, temp.c_str());
            return 1;
        }
    }
    fs::rename(temp, output, ec);
    if (ec) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", tool, output.c_str(), ec.message().c_str());
        fs::remove(temp, ec);
        return 1;
    }
    return 0;
}
