#pragma once

#include <stdlib.h>

#include <filesystem>

// Settings and data folders of a benchmark's own, pointed at by XDG_CONFIG_HOME and
// XDG_DATA_HOME (with the store's folder made), removed at the end.
class BenchHome {
public:
    BenchHome() {
        char pattern[] = "/tmp/talvane-bench-XXXXXX";
        path_ = mkdtemp(pattern);
        setenv("XDG_CONFIG_HOME", (path_ / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (path_ / "data").c_str(), 1);
        std::filesystem::create_directories(path_ / "data/Talvane/db");
    }
    ~BenchHome() { std::filesystem::remove_all(path_); }
    BenchHome(const BenchHome&) = delete;
    BenchHome& operator=(const BenchHome&) = delete;

private:
    std::filesystem::path path_;
};
