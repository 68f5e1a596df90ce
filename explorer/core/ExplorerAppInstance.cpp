// The program's one application object.
#include "explorer/core/ExplorerApp.h"

CExplorerApp theApp;
