// The body of the fixture programs: they exist for their version resources and are never run.
int main() { return 0; }
