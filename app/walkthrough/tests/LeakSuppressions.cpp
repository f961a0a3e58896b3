// Fontconfig, GLib and GStreamer keep allocations for the life of the process on purpose (font
// caches, type registrations, the plugin registry); LeakSanitizer is told so (the function is only
// read in sanitizer builds).
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgstreamer-1.0.so\n";
}
