#include "ResultGrid.h"
