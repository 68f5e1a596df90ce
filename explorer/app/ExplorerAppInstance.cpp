// The program's one application object.
#include "explorer/app/ExplorerApp.h"

CExplorerApp theApp;
