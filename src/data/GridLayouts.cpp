#include "GridLayouts.h"
