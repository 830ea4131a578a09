// A program of its own that builds a precompiled header the test programs
// share (they take it over with REUSE_FROM and must match its flags).
int main()
{
    return 0;
}
