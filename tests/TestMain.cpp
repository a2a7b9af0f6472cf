#include <gtest/gtest.h>

#include <dlfcn.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // A forked death-test child must not share the parent's X connection:
    // re-execute the test program instead.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The software OpenGL driver keeps a few bytes to the end and is unloaded
    // before the leak checker runs, which then cannot tell whose they are.
    // Pinning it keeps its name in the report, where a suppression matches.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
    return RUN_ALL_TESTS();
}
