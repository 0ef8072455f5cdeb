#include <cstdio>
int main() { std::puts("tidepop " TIDEPOP_VERSION); }
