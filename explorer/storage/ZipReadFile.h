// The archive file under minizip: opened shared for reading, read through a 64 KB window so the
// directory's many small records cost no call to the system each.
#pragma once
#include <unzip.h>

// Functions minizip opens, reads, seeks and closes the archive with; the file name is a wide path.
void FillZipReadFunctions(zlib_filefunc64_def* functions);
