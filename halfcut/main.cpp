#include "halfcut.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    return halfcut(argc, argv, stdout);
}
