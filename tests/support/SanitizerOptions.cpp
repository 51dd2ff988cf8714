// Options of the sanitizers for every test executable (the dev and ci presets build with them).
//
// GCC 12's sanitizers guess the size of a dynamic TLS block (the thread-locals of a library opened at
// run time, such as the GL driver the render tests load) from a header that glibc 2.19 wrote and
// newer glibc no longer does. When the memory before such a block happens to look like that header,
// the leak checker records a range of garbage and crashes while scanning it at exit, in tests that
// passed. Without the interception the leak checker does not scan those blocks; the libraries they
// belong to are not ours to check anyway.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif
