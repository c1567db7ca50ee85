// The configuration file is read only when it is a regular file of a sane size: a FIFO, a
// directory or a huge file in its place is reported and skipped without holding up start-up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>

#include "platform/app/AppServices.h"

namespace tt {
namespace {

namespace fs = std::filesystem;

const char* NoEnv(const char*) {
    return nullptr;
}

constexpr const char* URL = "https://example.org/more";

class ConfigFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tt-config-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
        file = dir / "config.ini";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Loads in the background, so that a hanging open fails the test instead of the suite.
    struct Loaded {
        bool inTime = false;
        AppConfig config;
        std::string message;
    };
    Loaded Load() {
        Loaded l;
        ::testing::internal::CaptureStderr();
        auto pending = std::async(std::launch::async, [this] { return LoadConfig(file, NoEnv); });
        l.inTime = pending.wait_for(std::chrono::seconds(3)) == std::future_status::ready;
        if (!l.inTime) {
            // Let a reader stuck on a FIFO go: a writer appears and leaves.
            int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
        l.config = pending.get();
        l.message = ::testing::internal::GetCapturedStderr();
        return l;
    }

    fs::path dir, file;
};

TEST_F(ConfigFileTest, RegularFileIsRead) {
    std::ofstream(file) << "URL_MORE=" << URL << "\n";
    const Loaded l = Load();
    EXPECT_TRUE(l.inTime);
    EXPECT_EQ(l.config.urlMore, URL);
    EXPECT_EQ(l.message, "");
}

TEST_F(ConfigFileTest, MissingFileIsNoError) {
    const Loaded l = Load();
    EXPECT_TRUE(l.inTime);
    EXPECT_EQ(l.config.urlMore, "");
    EXPECT_EQ(l.message, "");
}

TEST_F(ConfigFileTest, WhatIsNotASaneRegularFileIsReportedAndSkipped) {
    const std::function<void()> make[] = {
        [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
        [&] { fs::create_directory(file); },
        [&] {
            std::ofstream out(file);
            out << "URL_MORE=" << URL << "\n";
            out << std::string(100 * 1024, '#') << "\n";
        },
    };
    const char* says[] = {"not a regular file", "not a regular file", "larger than 64 KiB"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(says[i]);
        fs::remove_all(file);
        make[i]();
        const Loaded l = Load();
        EXPECT_TRUE(l.inTime) << "start-up waited on the file";
        EXPECT_EQ(l.config.urlMore, "");
        EXPECT_NE(l.message.find(says[i]), std::string::npos) << l.message;
    }
}

}  // namespace
}  // namespace tt
