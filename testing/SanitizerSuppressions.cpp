// Leaks that are not ours. Qt's PulseAudio engine and GStreamer's sound sink keep libpulse
// objects to the end of the process (and lose them for good when no sound server answers);
// fontconfig, which the window tests reach through Qt's fonts, keeps some of its own until exit;
// GStreamer's plugins (libav, OpenAL and others of the bad and ugly sets) keep GLib allocations
// and formatted names that are never freed, with stacks too shallow to name the plugin.
// LeakSanitizer asks for this list by name when it starts.

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpulse.so.0\n"
           "leak:libfontconfig.so\n"
           "leak:libglib-2.0.so\n"
           "leak:__vasprintf_internal\n";
}
