// Batch calculation of study files.
#include <cstdio>

int main()
{
    std::puts("norvak-calc: no study reader in this build yet");
    return 2;
}
