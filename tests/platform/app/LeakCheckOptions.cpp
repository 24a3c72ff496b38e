// The window tests open a real GL context. Mesa's driver keeps allocations until the
// process ends and is unloaded before the leak check runs, so its stacks cannot even be
// named in a suppression file. Leak checks stay on in every other test program (the
// headless runs cover the game's own memory); address and undefined-behaviour checks stay
// on here as well.
extern "C" const char* __lsan_default_options() {
  return "detect_leaks=0";
}
