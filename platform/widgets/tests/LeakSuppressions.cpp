// Fontconfig keeps a few allocations for the life of the process on purpose; LeakSanitizer is
// told so (the function is only read in sanitizer builds).
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
