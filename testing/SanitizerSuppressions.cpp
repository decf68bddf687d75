// Leaks that are not ours. Qt's PulseAudio engine and GStreamer's sound sink keep libpulse
// objects to the end of the process (and lose them for good when no sound server answers);
// fontconfig, which the window tests reach through Qt's fonts, keeps some of its own until exit.
// LeakSanitizer asks for this list by name when it starts.

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpulse.so.0\n"
           "leak:libfontconfig.so\n";
}
