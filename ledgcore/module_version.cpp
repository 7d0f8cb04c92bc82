// Version of the GL module, readable by dlsym before any factory is called.
extern "C" __attribute__((visibility("default"))) const char* ledgcore_module_version() {
    return "9.2.20.0";
}
