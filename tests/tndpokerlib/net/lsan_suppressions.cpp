// gloox's GnuTLS client never frees its certificate credentials (and the
// system trust store loaded into them) when a TLS session ends; that leak of
// the library is not this program's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libgnutls.so\n"; }
