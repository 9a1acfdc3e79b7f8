// A DLL fixture: it exists for its version resource.
extern "C" __declspec(dllexport) int FixtureLibraryValue() { return 7; }
