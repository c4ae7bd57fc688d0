#pragma once
// MakeTemporaryFolder: a new, empty folder in the system's temporary folder, under a name no
// other test process takes at the same time (what mkdtemp does, on every system the tests run
// on). Throws std::runtime_error when none can be made.

#include <chrono>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

inline std::filesystem::path MakeTemporaryFolder(const std::string& prefix) {
    std::random_device device;
    std::mt19937_64 random(
        device() ^ std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path folder =
            base / (prefix + "-" + std::to_string(random() % 1000000000000ull));
        std::error_code error;
        // Made here and now, or taken by someone else: then another name.
        if (std::filesystem::create_directory(folder, error))
            return folder;
    }
    throw std::runtime_error("cannot make a temporary folder in " + base.string());
}
