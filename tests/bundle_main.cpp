// The main of a test bundle (see test_registry.h).
#include "test_registry.h"

int main(int argc, char** argv)
{
    return testing::runRegisteredTest(argc, argv);
}
