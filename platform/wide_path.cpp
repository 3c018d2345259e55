#ifdef _WIN32
#include "wide_path.h"

#include <windows.h>

int wide_path(const char* path, wchar_t* out, int size)
{
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, out, size);
    if (n > 0 || GetLastError() != ERROR_NO_UNICODE_TRANSLATION) return n;
    return MultiByteToWideChar(CP_ACP, 0, path, -1, out, size);
}
#endif
