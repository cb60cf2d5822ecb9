/* Linked into every program of the sanitizer build (HAULVARN_SANITIZE):
 * the sanitizers' options, so that a test run needs no environment, and a
 * dlclose() that keeps libraries mapped.
 *
 * Mesa's drivers leave a few blocks allocated when they are unloaded at the
 * end of a GL test. Once a library is unmapped, LeakSanitizer cannot say
 * whose blocks those were (nor see that the driver's globals still point at
 * them), so no suppression could name them; kept mapped, the blocks stay
 * reachable and lsan.supp can name whatever is left. Every other leak still
 * stops the run.
 *
 * intercept_tls_get_addr=0: with this glibc, the runtime sometimes takes a
 * garbage entry for a dynamic thread-local block of one of Mesa's threads,
 * and the leak check at exit crashes on it ("Tracer caught signal 11" after
 * a passing GL test). No code of ours keeps heap blocks only in dynamic
 * thread-local storage, so nothing is lost by not tracking them.
 *
 * Environment variables (ASAN_OPTIONS, ...) override these. */
#include <stddef.h>

const char* __asan_default_options(void) {
    return "halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0";
}

const char* __ubsan_default_options(void) { return "halt_on_error=1:print_stacktrace=1"; }

const char* __lsan_default_options(void) { return "suppressions=" HAULVARN_LSAN_SUPPRESSIONS; }

int dlclose(void* handle) {
    (void)handle;
    return 0;
}
