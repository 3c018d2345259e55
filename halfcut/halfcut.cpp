#include "halfcut.h"
int halfcut(int, char*[], std::FILE*) { return 0; }
