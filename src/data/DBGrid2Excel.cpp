#include "DBGrid2Excel.h"
