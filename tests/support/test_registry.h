#pragma once
// The test programs are linked into a few bundles (one executable for the
// tests without windows, one for the window tests): each test file registers
// its main under its file name, and the bundle's main runs the one asked for,
// by its first argument or by KTX_TEST (which a test's own child processes
// inherit, so a test that starts its program again reaches itself).
namespace testing {

using TestMain = int (*)(int argc, char** argv);

struct TestRegistration {
    // `file` is the test's __FILE__: the test is named after its base name.
    TestRegistration(const char* file, TestMain main);
};

// The bundle's main: `bundle tst_name [QtTest arguments]`, or the arguments
// alone with KTX_TEST=tst_name.
int runRegisteredTest(int argc, char** argv);

} // namespace testing
