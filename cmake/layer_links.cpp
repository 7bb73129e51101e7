// Linked with a whole layer library and the layers below it: the link succeeds only when the
// layer calls nothing above it.
int main() { return 0; }
