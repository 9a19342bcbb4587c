// A shared object that is no dialogs module: it loads, and has no entry of ours.
extern "C" __attribute__((visibility("default"))) int another_library_function() {
    return 0;
}
