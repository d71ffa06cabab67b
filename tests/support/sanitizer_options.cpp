// Every test program runs without leak checking: objects the program keeps for the
// life of the process (its registries, image groups and buttons) are never freed.
// The environment property that says so does not reach tests found by discovery.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
