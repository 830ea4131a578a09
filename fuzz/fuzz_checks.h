#pragma once
// What each fuzz target does with one input: it runs a parser of outside
// input as the program does and checks the promises made about it (no crash,
// byte-exact round trips, text that reads back as written). The libFuzzer
// programs (fuzz_main.cpp, built with KTX_BUILD_FUZZ by scripts/fuzz.sh) and
// the normal test over the kept inputs (tests/fuzz) call the same checks.
#include <QByteArrayView>
#include <QString>

#include <stdexcept>
#include <vector>

namespace fuzz {

// A broken promise; the message says which.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Target {
    const char* name; // also the folder name of its kept inputs
    void (*check)(QByteArrayView input);
};

const std::vector<Target>& targets();
const Target* findTarget(const QString& name);

} // namespace fuzz
