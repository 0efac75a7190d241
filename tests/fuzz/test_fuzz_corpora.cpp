// Every fuzz target's seed corpus, replayed through the target's own body.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"

namespace {

std::map<std::string, fuzz::Body>& targets()
{
    static std::map<std::string, fuzz::Body> t;
    return t;
}

std::vector<std::string> targetNames()
{
    std::vector<std::string> names;
    for (const auto& [name, body] : targets())
        names.push_back(name);
    return names;
}

class FuzzCorpus : public ::testing::TestWithParam<std::string> {};

} // namespace

bool fuzz::registerTarget(const char* name, Body body)
{
    targets().emplace(name, body);
    return true;
}

TEST_P(FuzzCorpus, SeedsReplayWithoutAFinding)
{
    const std::filesystem::path corpus = std::filesystem::path(UNIFREQ_TEST_DATA) / (GetParam() + "_corpus");
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus << " holds the target's seeds";
    const fuzz::Body body = targets().at(GetParam());
    // The fuzzer reads its corpora through paths relative to where it was started.
    const std::filesystem::path current = std::filesystem::current_path();
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(e.path(), std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ++files;
        try {
            body(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        } catch (const fuzz::CheckFailed& f) {
            ADD_FAILURE() << e.path().filename() << ": " << f.what;
        }
    }
    EXPECT_GE(files, 1);
    EXPECT_EQ(std::filesystem::current_path(), current) << "the target left another current folder";
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(targetNames()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });
