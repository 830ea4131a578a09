/*
 * Keeps a map from test name to test main, filled by the static registrations in each test file,
 * and runs the one named by the first argument or by KTX_TEST. The chosen name is then exported,
 * so child processes re-enter the same test.
 */
#include "test_registry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace testing {
namespace {

// A function-local static is built on first use, so registrations running during other files'
// static initialisation always find it ready.
std::map<std::string, TestMain>& registry()
{
    static std::map<std::string, TestMain> tests;
    return tests;
}

// Drops the folder and everything from the first dot: "tests/tst_foo.cpp" gives "tst_foo".
std::string baseName(const char* file)
{
    std::string name(file);
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const auto dot = name.find('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}

int usage(const char* program)
{
    std::fprintf(stderr, "usage: %s TEST [QtTest arguments], or KTX_TEST=TEST %s [QtTest arguments]\ntests:",
                 program, program);
    for (const auto& [name, main] : registry())
        std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}

} // namespace

TestRegistration::TestRegistration(const char* file, TestMain main)
{
    // Two files with the same base name abort the program.
    if (!registry().emplace(baseName(file), main).second) {
        std::fprintf(stderr, "test %s registered twice\n", baseName(file).c_str());
        std::abort();
    }
}

int runRegisteredTest(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    std::string name;
    // An unregistered first argument is left for QtTest.
    if (argc > 1 && registry().count(argv[1])) {
        name = argv[1];
        args.erase(args.begin() + 1);
    } else if (const char* fromEnv = std::getenv("KTX_TEST")) {
        name = fromEnv;
    }
    const auto test = registry().find(name);
    if (test == registry().end())
        return usage(argv[0]);
    // Child processes the test starts from its own program run it again.
    ::setenv("KTX_TEST", name.c_str(), 1);
    // The null terminator main expects, left out of the count.
    args.push_back(nullptr);
    return test->second(int(args.size() - 1), args.data());
}

} // namespace testing
