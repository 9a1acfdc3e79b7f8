// A library of a name no other program loads, built twice under two names with one preferred
// base: the second one loaded into a process is moved by the loader.
extern "C" __declspec(dllexport) int CensusLibraryValue() { return 11; }
